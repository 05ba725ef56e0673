/*
 * Turns the parsed tips value into a list of frames for each moment, each list built by the shared
 * frame builder. Every moment of TipEvent::All is in the answer, empty when it has no tips.
 */
#include "story/tips/TipFileReader.h"

#include <spdlog/spdlog.h>

#include "board/TipEvent.h"
#include "configuration/json/array.h"
#include "configuration/json/object.h"
#include "story/frames/FrameDataBuilder.h"

namespace quorvane {

TipFileReader::Moments TipFileReader::read(const json::value& tips)
{
    Moments moments;
    for (const char* event : TipEvent::All) {
        // Naming each key puts every moment in the answer, so a missing or malformed file still
        // gives empty lists rather than absent keys.
        moments[event];
    }
    if (tips.get_kind() != json::kind::object) {
        if (tips.get_kind() != json::kind::null) {
            spdlog::error("The tips file is not an object of moments; no tips are run");
        }
        return moments;
    }
    const json::object& object = tips.get_object();
    // Keys of the file that are not moments of TipEvent::All are never read.
    for (const char* event : TipEvent::All) {
        if (!object.contains(event)) {
            continue;
        }
        const json::value& frames = object.at(event);
        if (frames.get_kind() != json::kind::array) {
            spdlog::error("The tips of {} are not a list; that moment has no tips", event);
            continue;
        }
        for (FrameData& frame : FrameDataBuilder::getSharedInstance().buildFrameDataFrom(frames.get_array())) {
            moments[event].emplace_back(std::move(frame));
        }
    }
    return moments;
}

} // namespace quorvane
