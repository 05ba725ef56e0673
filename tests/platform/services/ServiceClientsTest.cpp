#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/services/AdConversionPing.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/EngagementAnalyticsClient.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/services/WebAnalyticsService.h"
#include "platform/services/WebAnalyticsTracker.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

using testing::readServiceLog;
using testing::serviceEvents;

class ServiceClientsTest : public TestEnvironment {};

TEST_F(ServiceClientsTest, RecorderWritesOneParsableLinePerEventInTheDocumentsFolder)
{
    ServiceRecorder recorder("sample");
    EXPECT_EQ(recorder.getFilePath(), documentsDirectory() / "services" / "sample.log");
    ASSERT_TRUE(recorder.record("first", {{"count", 1}}));
    // Not UTF-8: replaced, never a broken line.
    ASSERT_TRUE(recorder.record("second", {{"text", std::string("caf\xE9\n")}, {"event", "ignored"}}));

    const auto lines = readServiceLog(recorder.getFilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(serviceEvents(lines), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(lines[0]["service"], "sample");
    EXPECT_EQ(lines[0]["count"], 1);
    EXPECT_TRUE(lines[0].contains("time"));
    EXPECT_EQ(lines[1]["text"], "caf\xEF\xBF\xBD\n");
}

TEST_F(ServiceClientsTest, RecorderMovesAFullLogAside)
{
    ServiceRecorder recorder("big");
    const std::string filler(ServiceRecorder::kMaxFileBytes / 4, 'x');
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(recorder.record("fill", {{"text", filler}}));
    }
    std::filesystem::path aside = recorder.getFilePath();
    aside += ".1";
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_LT(std::filesystem::file_size(recorder.getFilePath()), ServiceRecorder::kMaxFileBytes);
}

TEST_F(ServiceClientsTest, TrackerHitsCarryItsFieldsAndStopWhileOptedOut)
{
    auto recorder = std::make_shared<ServiceRecorder>(WebAnalyticsService::kServiceName);
    auto service = WebAnalyticsService::create(recorder);
    auto tracker = service->trackerWithName("App", "UA-1");
    EXPECT_EQ(service->trackerWithName("App", "UA-other"), tracker);

    tracker->set(WebAnalyticsTracker::kScreenNameField, "Home");
    tracker->sendScreenView();
    tracker->sendEvent("Setup", "Install", std::nullopt, std::nullopt);
    service->setOptOut(true);
    tracker->sendEvent("Setup", "Hidden", std::nullopt, std::nullopt);
    service->setOptOut(false);
    tracker->set(WebAnalyticsTracker::customDimensionField(1), "abc");
    tracker->sendEvent("Game", std::nullopt, "x", 3);

    std::vector<nlohmann::json> hits;
    for (const auto& line : readServiceLog(recorder->getFilePath())) {
        if (line["event"] == "screenview" || line["event"] == "event") {
            hits.push_back(line);
        }
    }
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0]["fields"]["screenName"], "Home");
    EXPECT_EQ(hits[0]["trackingId"], "UA-1");
    EXPECT_EQ(hits[1]["action"], "Install");
    EXPECT_FALSE(hits[1].contains("label"));
    EXPECT_EQ(hits[2]["fields"]["dimension1"], "abc");
    EXPECT_EQ(hits[2]["fields"]["screenName"], "Home") << "fields stay set for later hits";
    EXPECT_FALSE(hits[2].contains("action"));
    EXPECT_EQ(hits[2]["value"], "3");
}

TEST_F(ServiceClientsTest, AConversionThatIsNotRepeatableIsSentOncePerInstall)
{
    auto recorder = std::make_shared<ServiceRecorder>(AdConversionPing::kServiceName);
    AdConversionPing(recorder).report("123", "label", "20.00", false);
    AdConversionPing(recorder).report("123", "label", "20.00", false);
    AdConversionPing(recorder).report("123", "label", "20.00", true);
    EXPECT_EQ(readServiceLog(recorder->getFilePath()).size(), 2u);
}

TEST_F(ServiceClientsTest, CrashReporterKeepsOnlyTheLastLines)
{
    auto recorder = std::make_shared<ServiceRecorder>(CrashReporter::kServiceName);
    CrashReporter reporter(recorder);
    for (std::size_t i = 0; i < CrashReporter::kLogCapacity + 5; ++i) {
        reporter.log("line " + std::to_string(i));
    }
    const auto kept = reporter.recentLog();
    ASSERT_EQ(kept.size(), CrashReporter::kLogCapacity);
    EXPECT_EQ(kept.front(), "line 5");
    EXPECT_TRUE(readServiceLog(recorder->getFilePath()).empty()) << "log lines are not sent on their own";
}

TEST_F(ServiceClientsTest, TheEngagementUserIdIsMadeOncePerDataFolderAndKeptAcrossLaunches)
{
    const auto folder = documentsDirectory() / "services";
    const std::string first =
        EngagementAnalyticsClient(std::make_shared<ServiceRecorder>("engagement-analytics", folder)).userId();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    const std::string again =
        EngagementAnalyticsClient(std::make_shared<ServiceRecorder>("engagement-analytics", folder)).userId();
    EXPECT_EQ(again, first) << "a new launch keeps the device's id";
    const std::string elsewhere =
        EngagementAnalyticsClient(std::make_shared<ServiceRecorder>("engagement-analytics", temporaryDirectory()))
            .userId();
    EXPECT_NE(elsewhere, first);
}

} // namespace
} // namespace quorvane
