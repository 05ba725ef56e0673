#pragma once
// The game's command-line options, read once by main() before anything else
// starts. Each option is one row of a table in CommandLine.cpp (name, value
// name, help text, how it sets CommandLineOptions), so adding an option is a
// row there and a field here.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DeviceProfile.h"

namespace quorvane {

struct CommandLineOptions {
    // --data-dir DIR: the documents folder (learner data, settings, logs).
    std::optional<std::filesystem::path> dataDirectory;
    // --device tablet|phone: the screen the game lays itself out for.
    DeviceProfile device = DeviceProfile::tablet();
    // --headless: no window; frames are drawn in memory.
    bool headless = false;
    // --seconds S: stop after S seconds of game time.
    std::optional<double> seconds;
    // --screenshot FILE: write the last frame there as PNG.
    std::optional<std::filesystem::path> screenshot;
    // --screen NAME: start on the screen registered under NAME.
    std::optional<std::string> screen;
    // --seed N: every random source starts from N, so a run can be repeated.
    std::optional<std::uint32_t> seed;
    // --taps FILE: taps by time from a script (see TapScript).
    std::optional<std::filesystem::path> taps;
    // --remote-settings FILE|URL: where the remote settings come from.
    std::optional<std::string> remoteSettings;
};

class CommandLine {
public:
    static constexpr int kExitSuccess = 0;
    // Wrong usage: an unknown option, a missing or empty value.
    static constexpr int kExitUsage = 2;

    enum class Action { Run, ShowHelp, Fail };

    struct Result {
        Action action = Action::Run;
        // What main() returns when it does not run the game.
        int exitCode = kExitSuccess;
        // Why the arguments were refused (Action::Fail).
        std::string error;
        CommandLineOptions options;
    };

    // The arguments after the program's name. Options take their value as the
    // next argument or after '=' ("--data-dir DIR", "--data-dir=DIR").
    static Result parse(const std::vector<std::string>& arguments);
    static Result parse(int argc, const char* const* argv);
    // The help text listing every option, then the screens --screen can
    // open. The names come from the caller: the screens are registered by
    // folders above this one.
    static std::string usage(const std::string& programName, const std::vector<std::string>& screenNames = {});
};

} // namespace quorvane
