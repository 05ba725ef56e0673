// The command line reader on arbitrary arguments (one a line of the input):
// every answer is one of its three actions with its exit code, a refusal
// says why, and options it accepts hold values in their documented ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/foundation/CommandLine.h"

namespace {
constexpr double kYearOfSeconds = 365.0 * 24.0 * 3600.0;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quorvane::CommandLine;
    std::vector<std::string> arguments;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty()) {
        arguments.push_back(current);
    }
    const CommandLine::Result result = CommandLine::parse(arguments);
    switch (result.action) {
    case CommandLine::Action::Fail:
        if (result.exitCode != CommandLine::kExitUsage || result.error.empty()) {
            std::abort();
        }
        return 0;
    case CommandLine::Action::ShowHelp:
        if (result.exitCode != CommandLine::kExitSuccess) {
            std::abort();
        }
        return 0;
    case CommandLine::Action::Run:
        break;
    }
    if (result.exitCode != CommandLine::kExitSuccess || !result.error.empty()) {
        std::abort();
    }
    const auto& options = result.options;
    if (options.seconds
        && (!std::isfinite(*options.seconds) || *options.seconds < 0.0 || *options.seconds > kYearOfSeconds)) {
        std::abort();
    }
    // Nothing given, nothing set.
    if (arguments.empty()
        && (options.dataDirectory || options.headless || options.seconds || options.screenshot || options.screen
            || options.seed || options.taps)) {
        std::abort();
    }
    // A value given is never empty: an empty one is wrong usage.
    if ((options.dataDirectory && options.dataDirectory->empty()) || (options.screen && options.screen->empty())
        || (options.screenshot && options.screenshot->empty()) || (options.taps && options.taps->empty())) {
        std::abort();
    }
    return 0;
}
