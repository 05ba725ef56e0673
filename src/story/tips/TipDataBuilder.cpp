/*
 * Turns a scene's tips file into executors. fetchJson checks the name, reads the file from the
 * bundle and parses it. TipFileReader splits the result into moments, and executorsFor makes an
 * executor for each tip of a registered type and hands it its TipData. Each build makes new
 * executors, so no tip state is shared between builds.
 */
#include "story/tips/TipDataBuilder.h"

#include <spdlog/spdlog.h>

#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Placeholder.h"
#include "story/frames/FrameDataBuilder.h"
#include "story/tips/TipExecutorRegistry.h"
#include "story/tips/TipFileReader.h"
#include "story/tips/TipFrameExecutor.h"

namespace quorvane {

namespace {
bool isPlainTipName(const std::string& name)
{
    // Rejects empty names and any containing '/' or "..", so the path cannot leave the tips
    // folder.
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}
} // namespace

TipDataBuilder& TipDataBuilder::getSharedInstance()
{
    // A function-local static: built on first use and initialised only once, even across threads.
    static TipDataBuilder builder;
    return builder;
}

std::map<std::string, TipDataBuilder::TipList> TipDataBuilder::buildFor(const std::string& sceneName) const
{
    const std::optional<json::value> parsed = fetchJson(sceneName);
    if (!parsed) {
        // A null value still goes through the reader, so a failed fetch gives whatever the reader
        // makes of it rather than an early return.
        return buildFromJson(json::value());
    }
    return buildFromJson(*parsed);
}

std::map<std::string, TipDataBuilder::TipList> TipDataBuilder::buildFromJson(const json::value& tips) const
{
    std::map<std::string, TipList> moments;
    for (auto& [event, list] : TipFileReader::read(tips)) {
        moments[event] = executorsFor(std::move(list));
    }
    return moments;
}

TipDataBuilder::TipList TipDataBuilder::buildDataFor(const json::array& frames) const
{
    std::vector<TipData> list;
    for (FrameData& frame : FrameDataBuilder::getSharedInstance().buildFrameDataFrom(frames)) {
        list.emplace_back(std::move(frame));
    }
    return executorsFor(std::move(list));
}

TipDataBuilder::TipList TipDataBuilder::executorsFor(std::vector<TipData> list) const
{
    TipList tips;
    for (TipData& tip : list) {
        const std::string& type = tip.frameData().getType();
        // The registry makes a new executor from the frame's type name and returns null for an
        // unknown type.
        auto executor = TipExecutorRegistry::registry.create(type);
        if (!executor) {
            // Logged by the registry; the tip is left out.
            continue;
        }
        executor->setTipData(std::move(tip));
        tips.push_back(std::move(executor));
    }
    return tips;
}

std::optional<json::value> TipDataBuilder::fetchJson(const std::string& sceneName) const
{
    if (!isPlainTipName(sceneName)) {
        spdlog::error("No tips file for the name '{}'", sceneName);
        return std::nullopt;
    }
    const std::string path = tipsPath(sceneName);
    const std::optional<std::string> text = FileLocations::readFile(FileLocations::bundleRoot() / path);
    if (!text) {
        spdlog::error("Tips file {} cannot be read", path);
        return std::nullopt;
    }
    try {
        return json::parse(*text);
    } catch (const json::exception& error) {
        // The exception's position is the byte offset where parsing stopped.
        spdlog::error("Tips file {} does not parse (stopped at byte {})", path, error.position);
        return std::nullopt;
    }
}

std::string TipDataBuilder::tipsPath(const std::string& sceneName)
{
    // Only the first "%@" is filled in: scene "Meadow" gives
    // "Assets/json/gameSceneTips/Meadow.json".
    return Placeholder::fillFirst(TipsPath, "%@", sceneName);
}

} // namespace quorvane
