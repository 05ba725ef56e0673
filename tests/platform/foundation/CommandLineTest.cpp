/*
 * Checks how CommandLine::parse turns an argument list into an action, an exit code, options and
 * an error text. It also checks that the argc/argv form skips the program name, and how usage
 * builds the help text, with an optional list of screen names wrapped to fit.
 */
#include "platform/foundation/CommandLine.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

namespace quorvane {
namespace {

TEST(CommandLineTest, ArgumentListsGiveTheirActionExitCodeAndOptions)
{
    using Action = CommandLine::Action;
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        int exitCode;
        std::optional<std::filesystem::path> dataDirectory;
        std::string errorMentions;
    };
    // A value may follow as the next argument or after =, and everything after the first = is
    // kept. The last --data-dir wins, and a dash-led value is taken, but --help is not. --help
    // still keeps options read before it, yet does not stop the parse, so a later unknown option
    // fails. Failures exit with 2, all others with 0.
    const Case cases[] = {
        {{}, Action::Run, 0, std::nullopt, ""},
        {{"--data-dir", "/tmp/qx"}, Action::Run, 0, "/tmp/qx", ""},
        {{"--data-dir=/tmp/qx"}, Action::Run, 0, "/tmp/qx", ""},
        {{"--data-dir=/tmp/a=b"}, Action::Run, 0, "/tmp/a=b", ""},
        {{"--data-dir", "-odd"}, Action::Run, 0, "-odd", ""},
        {{"--data-dir", "first", "--data-dir", "second"}, Action::Run, 0, "second", ""},
        {{"--help"}, Action::ShowHelp, 0, std::nullopt, ""},
        {{"--data-dir", "x", "--help"}, Action::ShowHelp, 0, "x", ""},
        {{"--data-dir"}, Action::Fail, 2, std::nullopt, "--data-dir needs a value DIR"},
        {{"--data-dir="}, Action::Fail, 2, std::nullopt, "non-empty"},
        {{"--data-dir", ""}, Action::Fail, 2, std::nullopt, "non-empty"},
        {{"--data-dir", "--help"}, Action::Fail, 2, std::nullopt, "needs a value"},
        {{"--frobnicate"}, Action::Fail, 2, std::nullopt, "unknown option '--frobnicate'"},
        {{"-h"}, Action::Fail, 2, std::nullopt, "unknown option '-h'"},
        {{"--help=yes"}, Action::Fail, 2, std::nullopt, "takes no value"},
        {{"stray"}, Action::Fail, 2, std::nullopt, "unexpected argument 'stray'"},
        {{"--help", "--bogus"}, Action::Fail, 2, std::nullopt, "unknown option"},
        {{"--device", "laptop"}, Action::Fail, 2, std::nullopt, "expected 'tablet' or 'phone'"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& argument : c.arguments) {
            joined += "[" + argument + "]";
        }
        const CommandLine::Result result = CommandLine::parse(c.arguments);
        EXPECT_EQ(result.action, c.action) << joined;
        EXPECT_EQ(result.exitCode, c.exitCode) << joined;
        // Options are compared only when parsing went through; after a failure they are not
        // checked.
        if (c.action != Action::Fail) {
            EXPECT_EQ(result.options.dataDirectory, c.dataDirectory) << joined;
        }
        // An empty errorMentions is found in any text, so non-failing cases rely on the next check
        // for an empty error.
        EXPECT_NE(result.error.find(c.errorMentions), std::string::npos) << joined << ": " << result.error;
        EXPECT_EQ(result.error.empty(), c.action != Action::Fail) << joined;
    }
}

TEST(CommandLineTest, DeviceOptionChoosesTheScreenLayout)
{
    EXPECT_TRUE(CommandLine::parse(std::vector<std::string>{}).options.device.isTablet());
    // With no --device the layout is the tablet; phone is 1136 points wide.
    const CommandLine::Result phone = CommandLine::parse({"--device", "phone"});
    ASSERT_EQ(phone.action, CommandLine::Action::Run);
    EXPECT_TRUE(phone.options.device.isPhone());
    EXPECT_EQ(phone.options.device.widthPoints, 1136.0);
    EXPECT_TRUE(CommandLine::parse({"--device=tablet"}).options.device.isTablet());
}

TEST(CommandLineTest, EngineRunOptions)
{
    const CommandLine::Result run = CommandLine::parse(
        {"--data-dir", "/tmp/x", "--headless", "--seconds=2.5", "--screenshot", "a.png", "--screen", "ShellDemo",
         "--seed", "4294967295", "--taps", "round.taps", "--remote-settings", "http://127.0.0.1:8080/settings.json"});
    ASSERT_EQ(run.action, CommandLine::Action::Run) << run.error;
    EXPECT_TRUE(run.options.headless);
    EXPECT_DOUBLE_EQ(*run.options.seconds, 2.5);
    EXPECT_EQ(*run.options.screenshot, "a.png");
    EXPECT_EQ(run.options.screen, "ShellDemo");
    // 4294967295 is accepted and 4294967296 refused below, so the seed fits 32 bits unsigned.
    EXPECT_EQ(run.options.seed, 4294967295U);
    EXPECT_EQ(*run.options.taps, "round.taps");
    EXPECT_EQ(run.options.remoteSettings, "http://127.0.0.1:8080/settings.json");
    EXPECT_FALSE(CommandLine::parse({"--headless"}).options.remoteSettings.has_value());
    EXPECT_FALSE(CommandLine::parse({"--headless"}).options.screen.has_value());
    EXPECT_FALSE(CommandLine::parse({"--headless"}).options.seed.has_value());

    // Every one must fail with kExitUsage. These are missing or empty values; a value given to
    // --headless; seconds that are negative, out of double range, nan or followed by text; and
    // seeds outside 0..4294967295 or followed by text.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--seconds"},
                                                                                     {"--seconds", "soon"},
                                                                                     {"--seconds=-1"},
                                                                                     {"--seconds", "1e400"},
                                                                                     {"--seconds", "3x"},
                                                                                     {"--seconds", "nan"},
                                                                                     {"--screenshot"},
                                                                                     {"--screenshot="},
                                                                                     {"--headless=yes"},
                                                                                     {"--screen"},
                                                                                     {"--screen="},
                                                                                     {"--seed", "-1"},
                                                                                     {"--seed", "4294967296"},
                                                                                     {"--seed", "7x"},
                                                                                     {"--taps"},
                                                                                     {"--remote-settings="}}) {
        const CommandLine::Result result = CommandLine::parse(bad);
        EXPECT_EQ(result.action, CommandLine::Action::Fail) << bad[0];
        EXPECT_EQ(result.exitCode, CommandLine::kExitUsage) << bad[0];
    }
}

TEST(CommandLineTest, ReadsArgvAfterTheProgramNameAndListsEveryOption)
{
    const char* argv[] = {"quorvane", "--data-dir", "/data", nullptr};
    // argv[0] is the program name and is skipped; with argc 1 there are no options, so the action
    // is Run.
    EXPECT_EQ(CommandLine::parse(3, argv).options.dataDirectory, "/data");
    EXPECT_EQ(CommandLine::parse(1, argv).action, CommandLine::Action::Run);

    const std::string usage = CommandLine::usage("quorvane");
    EXPECT_NE(usage.find("Usage: quorvane"), std::string::npos);
    EXPECT_NE(usage.find("--data-dir DIR"), std::string::npos);
    EXPECT_NE(usage.find("--help"), std::string::npos);
}

TEST(CommandLineTest, HelpListsTheScreensItIsGivenWithinEightyColumns)
{
    // Without screen names the help has no Screens section.
    EXPECT_EQ(CommandLine::usage("quorvane").find("Screens"), std::string::npos);

    // Enough long names to need several lines.
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("SomeRatherLongScreenName" + std::to_string(i));
    }
    const std::string usage = CommandLine::usage("quorvane", names);
    const std::size_t section = usage.find("Screens (--screen NAME):\n");
    ASSERT_NE(section, std::string::npos) << usage;
    std::istringstream lines(usage.substr(section));
    std::string listed;
    std::string line;
    // Skips the section heading so that only the name lines are checked.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        // Every name line fits in 79 columns and is indented by two spaces.
        EXPECT_LE(line.size(), 79U);
        EXPECT_EQ(line.rfind("  ", 0), 0U);
        listed += line + " ";
    }
    std::istringstream words(listed);
    // Splitting the lines on whitespace gives back every name in the given order, none lost or
    // split.
    std::vector<std::string> found{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    EXPECT_EQ(found, names);
}

} // namespace
} // namespace quorvane
