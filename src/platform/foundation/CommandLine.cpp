/*
 * Parses the game's command-line arguments against one static table of options. Each option has a
 * value name, help text and a function that stores its value into CommandLineOptions or returns an
 * error text. parse walks the arguments in order, accepts "--name=value" or "--name value", and
 * stops at the first problem with a usage failure. "--help" is handled outside the table and only
 * sets the action once every other argument has parsed. usage prints the same table padded to a
 * fixed column, then the screen names wrapped to fit the width.
 */
#include "platform/foundation/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <span>

#include "platform/foundation/DeviceInfo.h"

namespace quorvane {

namespace {
struct OptionSpec {
    std::string name; // with the leading "--"
    std::string valueName; // empty for a flag, which is applied with ""
    std::string help;
    // Stores the value; answers an error text when the value is refused.
    std::function<std::optional<std::string>(CommandLineOptions&, const std::string& value)> apply;
};

// Longer runs are a typing mistake, not a test: a year of frames.
constexpr double kMaxSeconds = 365.0 * 24.0 * 3600.0;

// from_chars must consume the whole string and give a finite value from 0 to a year: "1.5" passes,
// while "1.5s", "-1", "inf" and "4e7" are refused.
std::optional<double> parseSeconds(const std::string& value)
{
    double seconds = -1.0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) || seconds < 0.0
        || seconds > kMaxSeconds) {
        return std::nullopt;
    }
    return seconds;
}

const std::vector<OptionSpec>& optionTable()
{
    // Built once on first use, and listed in the order usage prints it. Each lambda does its own
    // validation, so a new option needs only a new entry here.
    static const std::vector<OptionSpec> table{
        {"--data-dir", "DIR",
         "keep learner data, settings and logs in DIR\n"
         "                    (default $XDG_DATA_HOME/quorvane, that is ~/.local/share/quorvane)",
         [](CommandLineOptions& options, const std::string& value) -> std::optional<std::string> {
             options.dataDirectory = std::filesystem::path(value);
             return std::nullopt;
         }},
        {"--device", "KIND", "lay the game out for a 'tablet' (1024x768, default) or a 'phone' (1136x640)",
         [](CommandLineOptions& options, const std::string& value) -> std::optional<std::string> {
             std::optional<DeviceProfile> profile = DeviceInfo::profileForDeviceOption(value);
             if (!profile) {
                 return "expected 'tablet' or 'phone', got '" + value + "'";
             }
             options.device = *profile;
             return std::nullopt;
         }},
        {"--headless", "", "run without a window (frames are drawn in memory)",
         [](CommandLineOptions& options, const std::string&) -> std::optional<std::string> {
             options.headless = true;
             return std::nullopt;
         }},
        {"--seconds", "S", "stop after S seconds of game time",
         [](CommandLineOptions& options, const std::string& value) -> std::optional<std::string> {
             // A refused value leaves seconds empty, and the error returned ends parsing.
             options.seconds = parseSeconds(value);
             if (!options.seconds) {
                 // The bound prints as 31536000.
                 return "expected a number of seconds from 0 to " + std::to_string(static_cast<long>(kMaxSeconds))
                     + ", got '" + value + "'";
             }
             return std::nullopt;
         }},
        {"--screenshot", "FILE", "write the last frame to FILE as PNG",
         [](CommandLineOptions& options, const std::string& value) -> std::optional<std::string> {
             options.screenshot = std::filesystem::path(value);
             return std::nullopt;
         }},
        {"--screen", "NAME", "start on the screen NAME instead of the title (for example ShellDemo)",
         [](CommandLineOptions& options, const std::string& value) -> std::optional<std::string> {
             options.screen = value;
             return std::nullopt;
         }},
        {"--seed", "N", "start every random source from N (0 to 4294967295), so a run can be repeated",
         [](CommandLineOptions& options, const std::string& value) -> std::optional<std::string> {
             std::uint32_t seed = 0;
             // from_chars into uint32_t gives an error for a sign or a value above 4294967295, and
             // the end check refuses trailing text, so "-1" and "5x" both fail.
             const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), seed);
             if (problem != std::errc() || end != value.data() + value.size()) {
                 return "expected a whole number from 0 to 4294967295, got '" + value + "'";
             }
             options.seed = seed;
             return std::nullopt;
         }},
        {"--taps", "FILE",
         "tap and type by time from FILE: lines '<seconds> <column> <row>' (a board cell),\n"
         "                    '<seconds> pt <x> <y>' (a point of the view), '<seconds> type <text>' and\n"
         "                    '<seconds> key <Return|BackSpace|Escape>', counted from the first frame",
         [](CommandLineOptions& options, const std::string& value) -> std::optional<std::string> {
             options.taps = std::filesystem::path(value);
             return std::nullopt;
         }},
        {"--remote-settings", "FILE|URL",
         "read the remote settings from a JSON file\n"
         "                    or an http(s) address (kept for the next launches)",
         [](CommandLineOptions& options, const std::string& value) -> std::optional<std::string> {
             options.remoteSettings = value;
             return std::nullopt;
         }},
    };
    return table;
}

constexpr const char* kHelpOption = "--help";
// Where the help text's descriptions begin, and how wide a line of screen
// names may grow before it wraps, so the help fits an 80-column terminal.
constexpr std::size_t kHelpColumn = 20;
constexpr std::size_t kHelpWidth = 79;

// Answers a pointer into the static table, which stays valid for the life of the program; nullptr
// means no such option.
const OptionSpec* findOption(const std::string& name)
{
    for (const OptionSpec& entry : optionTable()) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Builds a fresh Result, so options applied before the error are discarded and the caller gets
// only Fail, the usage exit code and the message.
CommandLine::Result failure(std::string error)
{
    CommandLine::Result result;
    result.action = CommandLine::Action::Fail;
    result.exitCode = CommandLine::kExitUsage;
    result.error = std::move(error);
    return result;
}
} // namespace

CommandLine::Result CommandLine::parse(const std::vector<std::string>& arguments)
{
    Result result;
    bool help = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::size_t equals = argument.find('=');
        // Only arguments starting with "--" are split, at the first '='. "--seed=7" gives name
        // "--seed" and value "7", while "--data-dir=a=b" keeps "a=b" as the value.
        const bool inlineValue = argument.rfind("--", 0) == 0 && equals != std::string::npos;
        const std::string name = inlineValue ? argument.substr(0, equals) : argument;

        // --help is only noted here and the remaining arguments still parse, so "--help --bogus"
        // fails instead of showing help.
        if (name == kHelpOption) {
            if (inlineValue) {
                return failure("option " + name + " takes no value");
            }
            help = true;
            continue;
        }
        const OptionSpec* entry = findOption(name);
        if (!entry) {
            // A single "-" is enough to call it an option: "-x" is an unknown option, while "foo"
            // is an unexpected argument.
            if (argument.rfind("-", 0) == 0) {
                return failure("unknown option '" + argument + "'");
            }
            return failure("unexpected argument '" + argument + "'");
        }

        std::string value;
        if (entry->valueName.empty()) {
            // A flag: present or not.
            if (inlineValue) {
                return failure("option " + name + " takes no value");
            }
        } else if (inlineValue) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) {
            value = arguments[++i];
        } else {
            return failure("option " + name + " needs a value " + entry->valueName);
        }
        // Rules out "--screen=" and an empty next argument; flags are given the empty value on
        // purpose.
        if (value.empty() && !entry->valueName.empty()) {
            return failure("option " + name + " needs a non-empty value " + entry->valueName);
        }
        if (std::optional<std::string> error = entry->apply(result.options, value)) {
            return failure("option " + name + ": " + *error);
        }
    }
    // Help is chosen only when everything else parsed, and the parsed options come back with it.
    if (help) {
        result.action = Action::ShowHelp;
    }
    return result;
}

CommandLine::Result CommandLine::parse(int argc, const char* const* argv)
{
    // argv[0], the program name, is skipped. A null entry becomes an empty string, which a valued
    // option refuses as empty and which is otherwise an unexpected argument.
    std::vector<std::string> arguments;
    if (argc > 1 && argv) {
        for (const char* argument : std::span(argv + 1, static_cast<std::size_t>(argc - 1))) {
            arguments.emplace_back(argument ? argument : "");
        }
    }
    return parse(arguments);
}

std::string CommandLine::usage(const std::string& programName, const std::vector<std::string>& screenNames)
{
    std::string text = "Usage: " + programName + " [options]\n\nOptions:\n";
    for (const OptionSpec& entry : optionTable()) {
        std::string left = "  " + entry.name + (entry.valueName.empty() ? "" : " " + entry.valueName);
        // Pads the name column to 20 characters, or to two spaces past a longer name. E.g. "
        // --remote-settings FILE|URL" has 28 characters and becomes 30. The continuation lines in
        // the help texts start with 20 spaces to line up with this column.
        left.resize(std::max<std::size_t>(left.size() + 2, kHelpColumn), ' ');
        text += left + entry.help + "\n";
    }
    std::string left = std::string("  ") + kHelpOption;
    left.resize(kHelpColumn, ' ');
    text += left + "show this help and exit\n";
    if (screenNames.empty()) {
        return text;
    }
    text += "\nScreens (--screen NAME):\n";
    std::string line;
    for (const std::string& name : screenNames) {
        // A new line starts before a name would push the current one past 79 characters. A name
        // longer than that still goes whole onto a line of its own.
        if (!line.empty() && line.size() + 1 + name.size() > kHelpWidth) {
            text += line + "\n";
            line.clear();
        }
        line += line.empty() ? "  " + name : " " + name;
    }
    // Closes the last line, which holds at least one name because screenNames is not empty here.
    text += line + "\n";
    return text;
}

} // namespace quorvane
