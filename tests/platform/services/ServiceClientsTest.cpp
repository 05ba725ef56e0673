/*
 * Exercises the service recorder and the clients built on it by having each write its
 * line-per-event JSON log under a test documents folder, then reading the log back with
 * readServiceLog. The cases cover line format and UTF-8 repair, moving a full log aside, tracker
 * fields and opt-out, once-per-install conversions, the bounded crash log and a persistent
 * engagement id. Other cases plant hostile items (oversized or malformed files, folders, FIFOs,
 * symbolic links) at the paths a recorder reads or writes, using makeOddFile. Clients share one
 * recorder through a shared_ptr, and each test reads that recorder's file afterwards to see what
 * was sent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <sys/stat.h>

#include "platform/services/AdConversionPing.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/EngagementAnalyticsClient.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/services/WebAnalyticsService.h"
#include "platform/services/WebAnalyticsTracker.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

using testing::readServiceLog;
using testing::serviceEvents;

// A fixture with no members of its own: TestEnvironment provides the documentsDirectory(),
// temporaryDirectory() and environment() used below.
class ServiceClientsTest : public TestEnvironment {};

TEST_F(ServiceClientsTest, RecorderWritesOneParsableLinePerEventInTheDocumentsFolder)
{
    ServiceRecorder recorder("sample");
    // A recorder given only a name logs to "<documents>/services/<name>.log".
    EXPECT_EQ(recorder.getFilePath(), documentsDirectory() / "services" / "sample.log");
    // The map's entries are merged into the line beside the service, event and time keys.
    ASSERT_TRUE(recorder.record("first", {{"count", 1}}));
    // Not UTF-8: replaced, never a broken line.
    ASSERT_TRUE(recorder.record("second", {{"text", std::string("caf\xE9\n")}, {"event", "ignored"}}));

    const auto lines = readServiceLog(recorder.getFilePath());
    ASSERT_EQ(lines.size(), 2u);
    // The "event" entry passed in the field map for "second" does not replace the event name given
    // as the first argument.
    EXPECT_EQ(serviceEvents(lines), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(lines[0]["service"], "sample");
    EXPECT_EQ(lines[0]["count"], 1);
    EXPECT_TRUE(lines[0].contains("time"));
    // The lone 0xE9 byte comes back as EF BF BD, the UTF-8 replacement character, while the line
    // break inside the value stays inside the JSON string, so the record is still one line.
    EXPECT_EQ(lines[1]["text"], "caf\xEF\xBF\xBD\n");
}

TEST_F(ServiceClientsTest, RecorderMovesAFullLogAside)
{
    ServiceRecorder recorder("big");
    // Lines of half the longest a line may be, past the size of a full log.
    const std::string filler(ServiceRecorder::kMaxLineBytes / 2, 'x');
    // Each line holds at least kMaxLineBytes/2 bytes, so 2*kMaxFileBytes/kMaxLineBytes lines
    // already reach about kMaxFileBytes, and the 5 extra lines cross it; with a 1000-byte line
    // limit and a 100000-byte file limit, 205 lines of at least 500 bytes give over 102500 bytes.
    for (std::size_t i = 0; i < 2 * ServiceRecorder::kMaxFileBytes / ServiceRecorder::kMaxLineBytes + 5; ++i) {
        ASSERT_TRUE(recorder.record("fill", {{"text", filler}}));
    }
    std::filesystem::path aside = recorder.getFilePath();
    // The moved-aside copy is the log's path with ".1" appended, and the live file starts again
    // below the limit.
    aside += ".1";
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_LT(std::filesystem::file_size(recorder.getFilePath()), ServiceRecorder::kMaxFileBytes);
}

TEST_F(ServiceClientsTest, TrackerHitsCarryItsFieldsAndStopWhileOptedOut)
{
    // Built with the service's own name, this recorder writes the same file the service would, so
    // the test can read its hits back.
    auto recorder = std::make_shared<ServiceRecorder>(WebAnalyticsService::kServiceName);
    auto service = WebAnalyticsService::create(recorder);
    auto tracker = service->trackerWithName("App", "UA-1");
    // Trackers are keyed by name: asking again for "App" with another tracking id returns the
    // first tracker, which keeps "UA-1".
    EXPECT_EQ(service->trackerWithName("App", "UA-other"), tracker);

    // A field set on the tracker persists and is copied into the "fields" object of every later
    // hit.
    tracker->set(WebAnalyticsTracker::kScreenNameField, "Home");
    tracker->sendScreenView();
    // std::nullopt for label and value leaves those keys out of the logged hit, as the check on
    // hits[1] shows.
    tracker->sendEvent("Setup", "Install", std::nullopt, std::nullopt);
    // While opted out, the "Hidden" event writes no hit, so only three of the four sends are
    // expected.
    service->setOptOut(true);
    tracker->sendEvent("Setup", "Hidden", std::nullopt, std::nullopt);
    service->setOptOut(false);
    // customDimensionField(1) names the field "dimension1", as checked on hits[2].
    tracker->set(WebAnalyticsTracker::customDimensionField(1), "abc");
    tracker->sendEvent("Game", std::nullopt, "x", 3);

    std::vector<nlohmann::json> hits;
    for (const auto& line : readServiceLog(recorder->getFilePath())) {
        // The log may hold other lines from the service, so only screen views and events count as
        // hits.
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
    // The integer value 3 is expected back as the string "3".
    EXPECT_EQ(hits[2]["value"], "3");
}

TEST_F(ServiceClientsTest, AConversionThatIsNotRepeatableIsSentOncePerInstall)
{
    auto recorder = std::make_shared<ServiceRecorder>(AdConversionPing::kServiceName);
    // Each call builds a new ping on the same recorder, so the once-only rule must come from what
    // is already in the log file, not from object state.
    AdConversionPing(recorder).report("123", "label", "20.00", false);
    AdConversionPing(recorder).report("123", "label", "20.00", false);
    AdConversionPing(recorder).report("123", "label", "20.00", true);
    // Worked count: the first non-repeatable report is written, the second finds it and is
    // skipped, and the repeatable third is written anyway, giving 2 lines.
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
    // log() keeps lines in memory only; nothing reaches the recorder's file.
    EXPECT_TRUE(readServiceLog(recorder->getFilePath()).empty()) << "log lines are not sent on their own";
}

TEST_F(ServiceClientsTest, TheEngagementUserIdIsMadeOncePerDataFolderAndKeptAcrossLaunches)
{
    const auto folder = documentsDirectory() / "services";
    // The id is stored per data folder, so two clients on the same folder stand for two launches.
    const std::string first =
        EngagementAnalyticsClient(std::make_shared<ServiceRecorder>("engagement-analytics", folder)).userId();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    const std::string again =
        EngagementAnalyticsClient(std::make_shared<ServiceRecorder>("engagement-analytics", folder)).userId();
    EXPECT_EQ(again, first) << "a new launch keeps the device's id";
    // temporaryDirectory() holds no stored id, so a fresh one is made, and it differs from the
    // first.
    const std::string elsewhere =
        EngagementAnalyticsClient(std::make_shared<ServiceRecorder>("engagement-analytics", temporaryDirectory()))
            .userId();
    EXPECT_NE(elsewhere, first);
}

namespace {
// The kinds of item makeOddFile can plant at a path.
enum class Kind { Text, Folder, Fifo };

// Puts a file of that kind (a hostile or broken one) at `path`.
void makeOddFile(const std::filesystem::path& path, Kind kind, const std::string& text)
{
    // Parent folders are made first because each case uses a fresh folder.
    std::filesystem::create_directories(path.parent_path());
    if (kind == Kind::Text) {
        std::ofstream(path, std::ios::binary) << text;
    } else if (kind == Kind::Folder) {
        std::filesystem::create_directory(path);
    } else {
        // A FIFO with no writer blocks a blocking open for reading, so a client that opens it
        // carelessly would hang the test; ASSERT_EQ here returns from this helper only.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
}
} // namespace

TEST_F(ServiceClientsTest, AnEngagementIdFileThatHoldsNoIdOfOursGetsANewIdAndStaysOutOfTheLog)
{
    const std::string ours = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char* name;
        Kind kind;
        std::string text;
        // Whether the client must adopt the file's id rather than make a new one.
        bool kept;
    };
    // Only 32 lowercase hex digits, optionally followed by one line break, are accepted; oversize
    // content, trailing data, control bytes, capitals, an empty file and non-regular files all get
    // a new id.
    const Case cases[] = {
        {"our id and its line break", Kind::Text, ours + "\n", true},
        {"our id with no line break", Kind::Text, ours, true},
        {"one line of 20 MB", Kind::Text, std::string(20u * 1024u * 1024u, 'f'), false},
        {"our id and more on its line", Kind::Text, ours + "SECRET-tail\n", false},
        {"control characters", Kind::Text, "\x1B[2J\x1B]0;SECRET\x07" + std::string(20, 'a') + "\n", false},
        {"capital letters", Kind::Text, "0123456789ABCDEF0123456789ABCDEF\n", false},
        {"empty", Kind::Text, "", false},
        {"a folder", Kind::Folder, "", false},
        {"a FIFO with no writer", Kind::Fifo, "", false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so an id saved in an earlier round cannot be read in a
        // later one.
        const auto folder = documentsDirectory() / ("services-" + std::to_string(++round));
        // The id file sits in the data folder as "<service name>.id".
        const auto idFile = folder / (std::string(EngagementAnalyticsClient::kServiceName) + ".id");
        makeOddFile(idFile, c.kind, c.text);
        // Captures log output from construction onward, so the checks below see everything the
        // client says about the file.
        test::LogCapture log;
        const std::string id =
            EngagementAnalyticsClient(std::make_shared<ServiceRecorder>("engagement-analytics", folder)).userId();
        EXPECT_EQ(id.size(), 32u);
        // On failure, only the first 64 characters are printed, so a huge id cannot flood the
        // output.
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id.substr(0, 64);
        if (c.kept) {
            EXPECT_EQ(id, ours);
            continue;
        }
        EXPECT_NE(id, ours);
        // No part of a rejected file may be echoed into the log: neither the marker text nor a
        // long run of the 20 MB file's 'f' bytes.
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
            EXPECT_EQ(line.find("ffffffffffffffff"), std::string::npos) << line.substr(0, 200);
        }
        // The relaunch check is skipped for a folder; for every other kind, the new id must have
        // been saved so that the next client reads it back.
        if (c.kind != Kind::Folder) {
            const std::string again =
                EngagementAnalyticsClient(std::make_shared<ServiceRecorder>("engagement-analytics", folder)).userId();
            EXPECT_EQ(again, id) << "the new id is kept for the next launch";
        }
    }
}

TEST_F(ServiceClientsTest, TheConversionLogIsReadBackWithinItsBounds)
{
    // The line a recorded conversion for id "123" and label "label" takes; finding it means
    // report() must not append again.
    const std::string record = R"({"event":"conversion","conversionId":"123","label":"label"})";
    struct Case {
        const char* name;
        Kind kind;
        std::string text;
        bool alreadyReported;
    };
    // Whether the file already counts as holding this conversion, in which case report() leaves
    // the file's size unchanged.
    const Case cases[] = {
        {"our record", Kind::Text, record + "\n", true},
        // Longer than any line the recorder writes: not ours, never parsed.
        {"a record padded to 16 MB on one line", Kind::Text,
         R"({"event":"conversion","conversionId":"123","label":"label","pad":")" + std::string(16u << 20, 'p')
             + "\"}\n",
         false},
        {"our record after 5 MB of other lines", Kind::Text, std::string(5u << 20, '\n') + record + "\n", true},
        {"fields of other types", Kind::Text,
         R"({"event":5,"conversionId":["123"],"label":null,"kind":"conversion"})"
         "\n",
         false},
        {"a folder", Kind::Folder, "", false},
        {"a FIFO with no writer", Kind::Fifo, "", false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = documentsDirectory() / ("ads-" + std::to_string(++round));
        auto recorder = std::make_shared<ServiceRecorder>(AdConversionPing::kServiceName, folder);
        makeOddFile(recorder->getFilePath(), c.kind, c.text);
        // Only a text file has a size to compare; for the other kinds the call must just return.
        const auto sizeBefore = c.kind == Kind::Text ? std::filesystem::file_size(recorder->getFilePath()) : 0;
        AdConversionPing(recorder).report("123", "label", "20.00", false);
        if (c.kind != Kind::Text) {
            continue; // reported, or refused with a log line; no hang, no throw
        }
        const auto sizeAfter = std::filesystem::file_size(recorder->getFilePath());
        // An unchanged size must go with an earlier report: the record behind 5 MB of blank lines
        // must be found, while the padded record and the record with mistyped fields must lead to
        // a new line.
        EXPECT_EQ(sizeAfter == sizeBefore, c.alreadyReported);
    }
}

TEST_F(ServiceClientsTest, AServiceLogLineHasALengthBoundAndOnlyARegularFileIsWritten)
{
    ServiceRecorder recorder("bounded", documentsDirectory() / "services");
    // A 1 MB field is over the line bound; the recorder drops it and notes omittedBytes instead of
    // failing.
    ASSERT_TRUE(recorder.record("handleOpenUrl", {{"url", std::string(1024 * 1024, 'u')}}));
    ASSERT_TRUE(recorder.record("track", {{"name", "short"}}));
    const auto lines = readServiceLog(recorder.getFilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].value("event", ""), "handleOpenUrl");
    EXPECT_FALSE(lines[0].contains("url"));
    // omittedBytes is expected to exceed the value's 1024*1024 bytes.
    EXPECT_GT(lines[0].value("omittedBytes", 0u), 1024u * 1024u);
    EXPECT_EQ(lines[1].value("name", ""), "short");
    // Both lines together fit within two line limits, so the oversized line really was shrunk.
    EXPECT_LE(std::filesystem::file_size(recorder.getFilePath()), 2 * ServiceRecorder::kMaxLineBytes);

    ServiceRecorder toFifo("fifo", documentsDirectory() / "services");
    // A FIFO is placed at the log path before the first record.
    ASSERT_EQ(::mkfifo(toFifo.getFilePath().c_str(), 0600), 0);
    EXPECT_TRUE(toFifo.record("track")) << "not waiting for a reader: the FIFO is set aside";
    // symlink_status looks at the path itself, so this shows a regular file now sits where the
    // FIFO was.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(toFifo.getFilePath())));
    EXPECT_EQ(readServiceLog(toFifo.getFilePath()).size(), 1u);
}

TEST_F(ServiceClientsTest, AServiceLogNeverGoesThroughALinkAndAFailureIsSaidOnce)
{
    namespace fs = std::filesystem;
    // An outside folder with a file that must never be written or added to.
    const fs::path outside = environment().rootDirectory() / "elsewhere";
    fs::create_directories(outside);
    std::ofstream(outside / "theirs.log") << "theirs\n";
    // Its write time before any case, compared at the end of each round to show nothing wrote
    // through a link.
    const auto untouched = fs::last_write_time(outside / "theirs.log");
    struct Case {
        const char* name;
        // Puts the item in the services folder `folder` for the log `file`.
        std::function<void(const fs::path& folder, const fs::path& file)> place;
    };
    const Case cases[] = {
        {"a link at the log's name",
         [&](const fs::path& folder, const fs::path& file) {
             fs::create_directories(folder);
             // The log path itself is a symbolic link to the outside file.
             fs::create_symlink(outside / "theirs.log", file);
         }},
        {"a link in the services folder's place",
         [&](const fs::path& folder, const fs::path&) { fs::create_symlink(outside, folder); }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round gets its own parent folder, so the two link cases do not meet.
        const fs::path folder = documentsDirectory() / std::to_string(++round) / "services";
        fs::create_directories(folder.parent_path());
        ServiceRecorder recorder("crash-reports", folder);
        // The item is planted after the recorder is built but before its first record, so the
        // check must happen when writing.
        c.place(folder, recorder.getFilePath());
        test::LogCapture log;
        // record() still succeeds: the link is moved aside and a real folder and file are made in
        // its place.
        ASSERT_TRUE(recorder.record("start"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(recorder.getFilePath())));
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(folder)));
        EXPECT_EQ(serviceEvents(readServiceLog(recorder.getFilePath())), (std::vector<std::string>{"start"}));
        // Exactly one log line: moving the link aside is reported, and the write itself says
        // nothing.
        ASSERT_EQ(log.lines().size(), 1u) << "the item set aside, said";
        EXPECT_NE(log.lines()[0].find("is a symbolic link"), std::string::npos) << log.lines()[0];
        EXPECT_EQ(fs::directory_iterator(outside)->path().filename(), "theirs.log") << "nothing made there";
        // The outside folder still holds only its one file, so nothing was created through the
        // folder link.
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
        std::ifstream theirs(outside / "theirs.log");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}), "theirs\n");
        EXPECT_EQ(fs::last_write_time(outside / "theirs.log"), untouched);
    }

    // A folder in the log's place stays; every event fails alike, said once
    // until one is written again.
    ServiceRecorder blocked("blocked", documentsDirectory() / "services");
    // A folder sits at the log path itself.
    fs::create_directories(blocked.getFilePath());
    test::LogCapture log;
    EXPECT_FALSE(blocked.record("first"));
    EXPECT_FALSE(blocked.record("second"));
    // Two failures in a row give one log line, which names the first event.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("could not record \"first\""), std::string::npos) << log.lines()[0];
    fs::remove(blocked.getFilePath());
    // A successful write resets the once-only report, so the failure of "fourth" logs a second
    // line.
    EXPECT_TRUE(blocked.record("third"));
    fs::remove(blocked.getFilePath());
    fs::create_directories(blocked.getFilePath());
    EXPECT_FALSE(blocked.record("fourth"));
    EXPECT_EQ(log.lines().size(), 2u);
}

} // namespace
} // namespace quorvane
