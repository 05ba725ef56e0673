// The tap script reader on arbitrary bytes: it must refuse or accept without
// crashing, and what it accepts stays within its limits and in time order,
// with typed text that a keyboard could have sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/TapScript.h"

namespace {
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quorvane::ScriptedTap;
    using quorvane::TapScript;
    const auto result = TapScript::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    double last = 0.0;
    for (const auto& tap : result.taps) {
        if (tap.seconds < last || tap.seconds > TapScript::kMaxSeconds) {
            std::abort();
        }
        last = tap.seconds;
        if (tap.kind != ScriptedTap::Kind::Text) {
            if (!tap.text.empty()) {
                std::abort();
            }
            continue;
        }
        if (tap.text.empty() || tap.text.size() > TapScript::kMaxTextBytes) {
            std::abort();
        }
        for (const char c : tap.text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < kFirstPrintable || byte == kDelete) {
                std::abort();
            }
        }
    }
    return 0;
}
