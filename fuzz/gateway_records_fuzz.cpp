// Feeds arbitrary bytes, as the web service's answer, to the readers of the
// status answer and of the uploaded game-log rows. Every row must read as a
// log or as none; a list must write back to text that reads as a list of
// the same length whose logs read the same. A crash, a hang or a sanitizer
// report fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <spdlog/spdlog.h>

#include "analytics/gateway/LogResources.h"
#include "analytics/gateway/StatusResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvane;
    static const bool silenced = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)silenced;

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto status = StatusResponse::fromJSONString(text)) {
        const auto again = StatusResponse::fromJSONString(status->toJSONString());
        if (!again || again->status != status->status) {
            std::abort();
        }
    }
    const std::optional<LogResources> logs = LogResources::fromJSONString(text);
    if (!logs) {
        return 0;
    }
    for (std::size_t i = 0; i < logs->count(); ++i) {
        (void)logs->logAt(i);
    }
    const std::optional<LogResources> again = LogResources::fromJSONString(logs->toJSONString());
    if (!again || again->count() != logs->count()) {
        std::abort();
    }
    for (std::size_t i = 0; i < logs->count(); ++i) {
        const auto before = logs->logAt(i);
        const auto after = again->logAt(i);
        if (before.has_value() != after.has_value() || (before && after->login != before->login)) {
            std::abort();
        }
    }
    return 0;
}
