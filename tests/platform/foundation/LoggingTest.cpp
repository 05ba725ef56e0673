#include "platform/foundation/Logging.h"

#include "platform/foundation/FileLocations.h"
#include "support/TestEnvironment.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

class LoggingTest : public TestEnvironment {
protected:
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
    ASSERT_TRUE(Logging::setUp(second));
    spdlog::info("line for the second file");
    spdlog::default_logger()->flush();

    const auto firstText = FileLocations::readFile(Logging::logFileName(first));
    const auto secondText = FileLocations::readFile(second / "quorvane.log");
    ASSERT_TRUE(firstText && secondText);
    EXPECT_NE(firstText->find("line for the first file"), std::string::npos);
    EXPECT_EQ(firstText->find("line for the second file"), std::string::npos);
    EXPECT_NE(secondText->find("line for the second file"), std::string::npos);
}

TEST_F(LoggingTest, AnUnusableFolderFallsBackToTheConsole)
{
    const auto blocked = documentsDirectory() / "file";
    ASSERT_TRUE(FileLocations::writeFileAtomically(blocked, "not a folder"));
    EXPECT_FALSE(Logging::setUp(blocked));
    spdlog::info("still logs");
    EXPECT_NE(spdlog::default_logger(), nullptr);
}

} // namespace
} // namespace quorvane
