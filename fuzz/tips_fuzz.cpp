// The tips file reader on arbitrary text, parsed as the game parses it: the
// answer always has exactly the round's five moments; a moment holds all of
// its list's frames or none (never a tip list cut short); and every tip
// answers its readings (status, attempts, modes, text) with a known status.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <spdlog/spdlog.h>

#include "board/TipEvent.h"
#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "story/tips/TipExecutionStatus.h"
#include "story/tips/TipFileReader.h"

namespace {

using namespace quorvane;

constexpr int kAttempts = 4;
constexpr int kModes = 4;

// The frames a moment must hold: its list's length when every element is an object.
std::size_t framesOf(const json::value& tips, const char* event)
{
    if (tips.get_kind() != json::kind::object || !tips.get_object().contains(event)) {
        return 0;
    }
    const json::value& list = tips.get_object().at(event);
    if (list.get_kind() != json::kind::array) {
        return 0;
    }
    for (const json::value& element : list.get_array()) {
        if (element.get_kind() != json::kind::object) {
            return 0;
        }
    }
    return list.get_array().size();
}

void readEveryWay(const TipData& tip)
{
    const int status = tip.getStatus();
    if (status != TipExecutionStatus::StatusNotBlocking && status != TipExecutionStatus::StatusBlocking
        && status != TipExecutionStatus::StatusBlockingTimed) {
        std::abort();
    }
    for (int mode = 0; mode < kModes; ++mode) {
        for (int times = 0; times < kAttempts; ++times) {
            static_cast<void>(tip.isValidTimes(times, mode));
        }
    }
    static_cast<void>(tip.getText());
    static_cast<void>(tip.isHideCommandToBeExecuted());
    static_cast<void>(tip.getConversationFrameData().getDirection());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    static_cast<void>(silenced);
    json::value tips;
    try {
        tips = json::parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const json::exception&) {
        // A file that does not parse is read as none.
    }
    const TipFileReader::Moments moments = TipFileReader::read(tips);
    if (moments.size() != TipEvent::All.size()) {
        std::abort();
    }
    for (const char* event : TipEvent::All) {
        const auto found = moments.find(event);
        if (found == moments.end() || found->second.size() != framesOf(tips, event)) {
            std::abort();
        }
        for (const TipData& tip : found->second) {
            readEveryWay(tip);
        }
    }
    return 0;
}
