// The tap script reader on arbitrary bytes: it must refuse or accept without
// crashing, and what it accepts stays within its limits and in time order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/TapScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto result = quorvane::TapScript::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    double last = 0.0;
    for (const auto& tap : result.taps) {
        if (tap.seconds < last || tap.seconds > quorvane::TapScript::kMaxSeconds) {
            std::abort();
        }
        last = tap.seconds;
    }
    return 0;
}
