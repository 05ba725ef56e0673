/*
 * Drives the remote settings end to end over the file-backed tag container. Each launch sets the
 * TagManager's source, then builds and initializes a GoogleServerSettings. It then alternates
 * between waiting for the shared HTTP client to go idle and advancing the manual clock by one
 * poll, until the first-screen block runs. The source may be absent, a local file, a broken file
 * or special node, or a loopback server address. A good read leaves a copy at the container's
 * saved path, which the next launch without a source falls back to; refused input leaves that copy
 * absent or unchanged.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "analytics/GoogleServerSettings.h"
#include "platform/foundation/FileLocations.h"
#include "platform/services/FileTagContainer.h"
#include "platform/services/HttpClient.h"
#include "platform/services/TagManager.h"
#include "support/LoopbackServer.h"
#include "support/TestEnvironment.h"

namespace quorvane::analytics {
namespace {

// The remote settings over the file container, as the game runs them: a
// source given or not, a copy saved by an earlier launch or not.
class FileTagContainerTest : public TestEnvironment {
protected:
    void TearDown() override
    {
        // TagManager is a singleton, so clearing the source here keeps one test's path from
        // reaching the next test.
        TagManager::getInstance().setSettingsSource(std::nullopt);
        TestEnvironment::TearDown();
    }

    std::string writeSource(const std::string& text)
    {
        // Every call writes the same settings.json, so a later call in one test replaces the
        // earlier text.
        const auto path = temporaryDirectory() / "settings.json";
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is returned.
        std::ofstream(path) << text;
        return path.string();
    }

    // A launch: new settings, the container opened with the source; the
    // time from the first screen's wait to its release (none: not released
    // within 12 s).
    std::optional<double> launch(const std::optional<std::string>& source, std::unique_ptr<GoogleServerSettings>& out)
    {
        TagManager::getInstance().setSettingsSource(source);
        out = std::make_unique<GoogleServerSettings>();
        out->initialize();
        // Times are measured from here, so the result is elapsed manual-clock time rather than an
        // absolute reading.
        const double start = clock().now();
        std::optional<double> released;
        out->onSettingsRefreshed([&] { released = clock().now() - start; });
        for (int step = 0; step < 24 && !released; ++step) {
            // Lets the container's file or network work finish before the clock moves, so the poll
            // that follows can see its result.
            HttpClient::sharedClient().waitUntilIdle(5.0);
            advance(GoogleServerSettings::kPollSeconds);
        }
        return released;
    }
};

TEST_F(FileTagContainerTest, WithNoFilesTheFirstPollReleasesOnTheDefaults)
{
    std::unique_ptr<GoogleServerSettings> settings;
    const auto released = launch(std::nullopt, settings);
    ASSERT_TRUE(released.has_value());
    EXPECT_LE(*released, GoogleServerSettings::kPollSeconds) << "the offline container answers at once";
    EXPECT_TRUE(settings->isHintsEnabled());
    // An offline answer carries no values, so nothing is saved for a later launch.
    EXPECT_FALSE(std::filesystem::exists(FileTagContainer::savedCopyPath()));
}

TEST_F(FileTagContainerTest, ASourceFileIsInForceAndSavedForTheNextLaunchWithoutASource)
{
    std::unique_ptr<GoogleServerSettings> settings;
    ASSERT_TRUE(launch(writeSource(R"({"hintsEnabled": false, "conqueringThresholdMin": 25})"), settings));
    EXPECT_FALSE(settings->isHintsEnabled());
    EXPECT_EQ(settings->getConqueringThreshold(), 25);
    EXPECT_TRUE(settings->isRateUsTheDefaultButton()) << "a key left out keeps its default";
    ASSERT_TRUE(std::filesystem::exists(FileTagContainer::savedCopyPath()));

    std::unique_ptr<GoogleServerSettings> next;
    // No source this time, so the values can only come from the copy the previous launch saved.
    const auto released = launch(std::nullopt, next);
    ASSERT_TRUE(released.has_value());
    EXPECT_FALSE(next->isHintsEnabled()) << "the saved copy";
    EXPECT_EQ(next->getConqueringThreshold(), 25);
}

TEST_F(FileTagContainerTest, ABadOrMissingSourceReleasesOnTheDefaults)
{
    const std::filesystem::path fifo = temporaryDirectory() / "settings.fifo";
    // Each case builds its source lazily, so a file is written only when its case runs; the
    // oversized case writes 5 << 20 = 5,242,880 characters, past 4 MB.
    const std::vector<std::pair<const char*, std::function<std::string()>>> cases = {
        {"missing file", [&] { return (temporaryDirectory() / "none.json").string(); }},
        {"not JSON", [&] { return writeSource("hints: off"); }},
        {"not an object", [&] { return writeSource("[false]"); }},
        {"nested 50,000 levels",
         [&] {
             // hintsEnabled false comes before the deep nesting, so hints staying true shows the
             // whole file was refused, not read in part.
             return writeSource(R"({"hintsEnabled": false, "a": )" + std::string(50000, '[') + std::string(50000, ']')
                                + "}");
         }},
        {"over 4 MB",
         [&] { return writeSource(R"({"hintsEnabled": false, "a": ")" + std::string(5 << 20, 'x') + "\"}"); }},
        {"a FIFO with no writer",
         [&] {
             // Opening a FIFO for reading with no writer can block, so a release on the first poll
             // shows the read does not hang.
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
             return fifo.string();
         }},
        {"/dev/zero", [] { return std::string("/dev/zero"); }},
        {"a folder", [&] { return temporaryDirectory().string(); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // The source is made under the trace, so a failure inside its lambda is reported with this
        // case's name.
        const std::string source = make();
        std::unique_ptr<GoogleServerSettings> settings;
        const auto released = launch(source, settings);
        ASSERT_TRUE(released.has_value());
        // Exactly one poll: the refusal counts as an answer at the first check, not as a timeout.
        EXPECT_DOUBLE_EQ(*released, GoogleServerSettings::kPollSeconds);
        EXPECT_TRUE(settings->isHintsEnabled());
        // Checked for each case: no refused source leaves a saved copy behind.
        EXPECT_FALSE(std::filesystem::exists(FileTagContainer::savedCopyPath()));
    }
}

TEST_F(FileTagContainerTest, AnAddressIsFetchedAndAFailedRequestReleasesOnTheDefaults)
{
    LoopbackServer server;
    server.answerWith(500);
    std::unique_ptr<GoogleServerSettings> settings;
    const auto released = launch(server.url() + "/settings.json", settings);
    ASSERT_TRUE(released.has_value());
    EXPECT_TRUE(settings->isHintsEnabled());
    // One request per launch, and its path shows the address is fetched as given.
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].path, "/settings.json");

    // A good answer is applied and, as with a file, saved for later launches.
    server.answerWith(200, R"({"hintsEnabled": false})");
    std::unique_ptr<GoogleServerSettings> next;
    ASSERT_TRUE(launch(server.url() + "/settings.json", next));
    EXPECT_FALSE(next->isHintsEnabled());

    // An answer out of bounds is refused as a file is: the saved copy stays.
    const std::string saved = R"({"hintsEnabled":false})";
    // hintsEnabled true here would flip the value if the answer were read, so false below shows
    // the answer was refused.
    server.answerWith(200, R"({"hintsEnabled": true, "a": )" + std::string(50000, '[') + std::string(50000, ']') + "}");
    std::unique_ptr<GoogleServerSettings> third;
    ASSERT_TRUE(launch(server.url() + "/settings.json", third));
    // The saved copy released the first screen; the answer comes after it.
    ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(5.0));
    // Runs the queued handling of the answer, which arrives on the main queue after the saved copy
    // already released the screen.
    runDueJobs();
    // Three launches and three requests: having a saved copy does not stop the fetch.
    EXPECT_EQ(server.received().size(), 3u);
    EXPECT_FALSE(third->isHintsEnabled());
    std::ifstream in(FileTagContainer::savedCopyPath());
    // The server sent a space after the colon but the saved text has none, so the copy is written
    // from the parsed values rather than the raw body.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved) << "unchanged and compact";
}

TEST_F(FileTagContainerTest, TypedReadsFollowTheJsonTypes)
{
    const std::string source = writeSource(
        R"({"flag": true, "one": 1, "half": 0.5, "big": 4294967303, "text": "7", "list": [1], "none": null})");
    TagManager::getInstance().setSettingsSource(source);
    // Built directly with a null receiver, so only the container's typed getters are under test
    // here.
    FileTagContainer container("GTM-TEST", nullptr, source, std::make_shared<ServiceRecorder>("tag-manager"));
    container.refresh();
    // refresh queues the read; running due jobs completes it before any getter is called.
    runDueJobs();
    struct Row {
        const char* key;
        bool has;
        bool boolean;
        double number;
        std::int64_t integer;
        std::string text;
    };
    // Each getter answers only for its JSON type: any number reads as true (even 0.5), text, lists
    // and null read false, a string gives 0 as a number, 0.5 truncates to 0 as an integer,
    // 4294967303 keeps all its bits, and has is true even for null.
    const std::vector<Row> rows = {
        {"flag", true, true, 0.0, 0, ""},   {"one", true, true, 1.0, 1, ""},
        {"half", true, true, 0.5, 0, ""},   {"big", true, true, 4294967303.0, 4294967303LL, ""},
        {"text", true, false, 0.0, 0, "7"}, {"list", true, false, 0.0, 0, ""},
        {"none", true, false, 0.0, 0, ""},  {"missing", false, false, 0.0, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(container.has(row.key), row.has);
        EXPECT_EQ(container.booleanForKey(row.key), row.boolean);
        EXPECT_DOUBLE_EQ(container.doubleForKey(row.key), row.number);
        EXPECT_EQ(container.int64ForKey(row.key), row.integer);
        EXPECT_EQ(container.stringForKey(row.key), row.text);
    }
}

} // namespace
} // namespace quorvane::analytics
