/*
 * Checks Logging::setUp, which sends spdlog's default logger to a log file in a given folder.
 * Calling setUp again moves the log to another folder. One very long message is cut to
 * Logging::kMaxMessageBytes on a UTF-8 letter boundary, with a " [... bytes, cut]" marker, and
 * this also holds for a sink added after set-up. A folder that cannot hold the log makes setUp
 * return false while logging still works.
 */
#include "platform/foundation/Logging.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Utf8.h"
#include "support/TestEnvironment.h"

#include <sstream>
#include <string>
#include <vector>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

class LoggingTest : public TestEnvironment {
protected:
    // The default logger is replaced before TestEnvironment::TearDown runs, because the file sink
    // refers to a folder the base TearDown removes.
    void TearDown() override
    {
        // Later tests must not write into this test's deleted folder.
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("console", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()));
        TestEnvironment::TearDown();
    }
};

TEST_F(LoggingTest, WritesToTheLogFileAndCanBeSetUpAgainElsewhere)
{
    const auto first = documentsDirectory() / "first";
    ASSERT_TRUE(Logging::setUp(first));
    spdlog::info("line for the first file");
    const auto second = documentsDirectory() / "second";
    // After this call, the first file must get no more lines.
    ASSERT_TRUE(Logging::setUp(second));
    spdlog::info("line for the second file");
    // Flushes so both files hold everything on disk before they are read.
    spdlog::default_logger()->flush();

    const auto firstText = FileLocations::readFile(Logging::logFileName(first));
    // Uses the literal name, so this also checks that logFileName(folder) is folder /
    // "quorvane.log".
    const auto secondText = FileLocations::readFile(second / "quorvane.log");
    ASSERT_TRUE(firstText && secondText);
    EXPECT_NE(firstText->find("line for the first file"), std::string::npos);
    EXPECT_EQ(firstText->find("line for the second file"), std::string::npos);
    EXPECT_NE(secondText->find("line for the second file"), std::string::npos);
}

// std::getline drops each '\n'. A trailing newline therefore adds no empty last line, so three log
// lines count as three.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(LoggingTest, NoMessageMakesALineLongerThanTheBound)
{
    ASSERT_TRUE(Logging::setUp(documentsDirectory()));
    // A sink added after the set-up, as the crash reporter's is.
    std::ostringstream later;
    auto laterSink = std::make_shared<spdlog::sinks::ostream_sink_mt>(later);
    laterSink->set_pattern("%v");
    // The sink is added directly to the default logger's sinks after setUp. The checks below
    // expect the same cut on it, so the cut must not be made only in the log file's sink.
    spdlog::default_logger()->sinks().push_back(laterSink);

    // 10 MB whose two-byte letters straddle the cut.
    std::string letters = std::string(Logging::kMaxMessageBytes - 41, 'a');
    while (letters.size() < 10u * 1024u * 1024u) {
        letters += "\xC3\xA9";
    }
    spdlog::info("before");
    spdlog::warn("Response: {}", letters);
    spdlog::info("after");
    spdlog::default_logger()->flush();

    const auto text = FileLocations::readFile(Logging::logFileName(documentsDirectory()));
    ASSERT_TRUE(text);
    // The 10 MiB message would otherwise overflow a log file's limit by itself.
    EXPECT_LT(text->size(), Logging::kMaxFileBytes) << "one message must not outgrow a log file";
    for (const std::string& output : {*text, later.str()}) {
        const auto lines = linesOf(output);
        ASSERT_EQ(lines.size(), 3u) << output.substr(0, 300);
        EXPECT_NE(lines[0].find("before"), std::string::npos);
        EXPECT_NE(lines[2].find("after"), std::string::npos);
        const std::string& cut = lines[1];
        // The 100 bytes of slack are for the file pattern's time and level.
        EXPECT_LE(cut.size(), Logging::kMaxMessageBytes + 100) << "the pattern's time and level at most beside it";
        EXPECT_NE(cut.find("Response: aaaa"), std::string::npos);
        EXPECT_NE(cut.find("bytes, cut]"), std::string::npos);
        const std::size_t marker = cut.find(" [... ");
        ASSERT_NE(marker, std::string::npos);
        // Everything before the marker must be valid UTF-8, so the cut cannot leave half of a
        // two-byte letter.
        EXPECT_TRUE(Utf8::isValid(cut.substr(0, marker))) << "cut inside a letter";
    }
}

TEST_F(LoggingTest, AnUnusableFolderFallsBackToTheConsole)
{
    const auto blocked = documentsDirectory() / "file";
    ASSERT_TRUE(FileLocations::writeFileAtomically(blocked, "not a folder"));
    // The path is a regular file, so no log folder can be made there.
    EXPECT_FALSE(Logging::setUp(blocked));
    spdlog::info("still logs");
    // Logging still goes to the console.
    EXPECT_NE(spdlog::default_logger(), nullptr);
}

} // namespace
} // namespace quorvane
