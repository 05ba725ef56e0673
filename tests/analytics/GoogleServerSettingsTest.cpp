/*
 * Tests GoogleServerSettings against a container that the test scripts by hand. TagManager's
 * container maker is swapped for one that builds a ScriptedContainer and keeps a raw pointer to
 * it, so a test can set string values and play success or failure notices into the settings. The
 * settings start a refresh when initialized and poll the manual clock for a real answer, then run
 * the first-screen block once. After that, any new block runs before onSettingsRefreshed returns.
 * Other tests check the built-in defaults and the share records parsed from them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsRegistration.h"
#include "analytics/GoogleServerSettings.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "platform/services/TagContainer.h"
#include "platform/services/TagManager.h"
#include "support/TestEnvironment.h"

namespace quorvane::analytics {
namespace {

// A container whose refreshes the test answers by hand.
class ScriptedContainer : public TagContainer {
public:
    // Keeps the receiver so that succeed and fail report to whichever settings object asked for
    // this container.
    ScriptedContainer(std::string id, TagContainerReceiver* receiver) : TagContainer(std::move(id)), receiver(receiver)
    {}

    void refresh() override { ++refreshes; }
    bool has(const std::string& key) const override { return values.count(key) > 0; }
    // Only the exact text "1" reads as true; "0", "true" or a missing key all read as false.
    bool booleanForKey(const std::string& key) const override { return text(key) == "1"; }
    double doubleForKey(const std::string& key) const override
    {
        // A missing key gives empty text and so 0.0; any other text goes through std::stod.
        return text(key).empty() ? 0.0 : std::stod(text(key));
    }
    std::string stringForKey(const std::string& key) const override { return text(key); }
    std::int64_t int64ForKey(const std::string& key) const override
    {
        // Returns the full 64-bit value, so any narrowing to a smaller type happens in the
        // settings, as the threshold test shows.
        return text(key).empty() ? 0 : std::stoll(text(key));
    }
    std::string description() const override { return "scripted"; }

    void succeed(TagContainerReceiver::RefreshType type) { receiver->containerRefreshSucceeded(*this, type); }
    void fail(int code, TagContainerReceiver::RefreshType type) { receiver->containerRefreshFailed(*this, code, type); }

    // Values are strings, parsed per getter, so one key can be read as a flag, a number or text.
    std::map<std::string, std::string> values;
    int refreshes = 0;

private:
    std::string text(const std::string& key) const
    {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
    TagContainerReceiver* receiver;
};

class GoogleServerSettingsTest : public TestEnvironment {
protected:
    void TearDown() override
    {
        // The container maker, factory slot and shared instance all outlive a single test, so each
        // is reset before the base teardown.
        TagManager::getInstance().setContainerMaker({});
        ServerSettingsFactory::slot.install({});
        ServerSettings::resetSharedInstanceForTesting();
        TestEnvironment::TearDown();
    }

    // Settings whose container the test drives.
    std::unique_ptr<GoogleServerSettings> scriptedSettings()
    {
        // The maker runs inside initialize, and the settings hold the shared pointer, so container
        // is valid only while the returned settings live.
        TagManager::getInstance().setContainerMaker([this](const std::string& id, TagContainerReceiver* receiver) {
            auto made = std::make_shared<ScriptedContainer>(id, receiver);
            container = made.get();
            return made;
        });
        auto settings = std::make_unique<GoogleServerSettings>();
        settings->initialize();
        return settings;
    }

    // Null until the maker has run; tests read it right after scriptedSettings.
    ScriptedContainer* container = nullptr;
};

TEST_F(GoogleServerSettingsTest, TheFactoryMakesItOnceInstalledAndItsDefaultsAreInForce)
{
    AnalyticsRegistration::registerAll();
    // Resets after registering, so sharedInstance is rebuilt through the installed factory instead
    // of returning an earlier instance.
    ServerSettings::resetSharedInstanceForTesting();
    ServerSettings& shared = ServerSettings::sharedInstance();
    // The dynamic_cast shows that the factory made the concrete settings class.
    ASSERT_NE(dynamic_cast<GoogleServerSettings*>(&shared), nullptr);

    EXPECT_FALSE(shared.isInAppAppStoreDialogToBeShown());
    EXPECT_TRUE(shared.isRateUsTheDefaultButton());
    EXPECT_TRUE(shared.isTapToContinueToBeIgnored());
    EXPECT_TRUE(shared.isHintsEnabled());
    EXPECT_TRUE(shared.isSummarySkillFilterToBeShownInPractice());
    EXPECT_TRUE(shared.getShowSkillFilterOnLogin());
    EXPECT_FALSE(shared.getShowCrossPromoScreen());
    EXPECT_FALSE(shared.showCrossPromotion());
    EXPECT_EQ(shared.getHomePageRatingOpacity(), 0) << "0.6 truncated toward zero";
    EXPECT_EQ(shared.getConqueringThreshold(), 10);
    EXPECT_EQ(shared.emailScreenOption(), 1);
    EXPECT_EQ(shared.getFeedbackTitle(), "How are you feeling right now?");
    EXPECT_EQ(shared.getProgressReportEmailSubjectFormat(), "Numblewick Progress Report of %@");
    EXPECT_EQ(shared.getLeaderBoardSuffixes(), (std::vector<std::string>{"Skill_Point", "candies_eaten"}));
    EXPECT_EQ(shared.getSubscribedWithOffersListId(), "Reports & Updates");
    EXPECT_EQ(shared.getSubscribedWithoutOffersListId(), "Reports only");
    // Only the scheme and the trailing slash of this address are fixed by the test.
    EXPECT_EQ(shared.getCompetitionURL().rfind("http://", 0), 0u);
    EXPECT_EQ(shared.getCompetitionURL().back(), '/');
    EXPECT_EQ(shared.getShareByEmailUrl().rfind("mailto:?subject=Numblewick - An Awesome Math Game For Kids!", 0), 0u);
}

TEST_F(GoogleServerSettingsTest, ShareDefaultsAreEscapedJsonInTheirMemberOrder)
{
    const std::string facebook = GoogleServerSettings::getDefaultShareByFBJson();
    // Both finds must land on the same spot, so the first url member's value begins with an
    // escaped https:\/\/.
    EXPECT_EQ(facebook.find("\"url\":\"https:\\/\\/"), facebook.find("\"url\""));
    // Walks every slash in the text, so a single unescaped one fails with its position.
    for (std::size_t at = facebook.find('/'); at != std::string::npos; at = facebook.find('/', at + 1)) {
        EXPECT_EQ(facebook[at - 1], '\\') << "every slash is escaped, at " << at;
    }
    // ordered_json keeps members in the order written; plain json would sort them and hide the
    // order under test.
    const auto record = nlohmann::ordered_json::parse(facebook);
    std::vector<std::string> members;
    for (const auto& [key, value] : record.items()) {
        members.push_back(key);
    }
    EXPECT_EQ(members,
              (std::vector<std::string>{"cancelEvent", "body", "title", "via", "hashtags", "url", "imageUrl",
                                        "serviceType", "onlineImageUrl", "sharedEvent", "redirectUrl"}));
    EXPECT_EQ(record["title"], "");
    // The other default writes title as null rather than empty, a difference the share getters
    // keep.
    EXPECT_TRUE(nlohmann::json::parse(GoogleServerSettings::getDefaultShareByTWJson())["title"].is_null());
}

TEST_F(GoogleServerSettingsTest, TheShareGettersAnswerTheDefaultTextsAsRecords)
{
    GoogleServerSettings settings;
    const auto facebook = settings.getShareInfoForFB();
    const auto twitter = settings.getShareInfoForTW();
    ASSERT_TRUE(facebook.has_value());
    ASSERT_TRUE(twitter.has_value());
    EXPECT_EQ(facebook->serviceType, "com.apple.social.facebook");
    EXPECT_EQ(twitter->serviceType, "com.apple.social.twitter");
    EXPECT_EQ(facebook->title, "") << "an empty title is kept as written";
    EXPECT_EQ(twitter->title, std::nullopt) << "a null title leaves the field empty";
    EXPECT_EQ(facebook->url, std::string(GoogleServerSettings::kStorePageUrl)) << "the escaped slashes are read back";
    EXPECT_EQ(facebook->imageUrl, std::string(GoogleServerSettings::kShareImageResource));
    EXPECT_EQ(facebook->cancelEvent, "ContactUsFaceBookCanceled");
    EXPECT_EQ(twitter->sharedEvent, "ContactUsTwitterShared");
    EXPECT_EQ(twitter->via, "quorvane");
    EXPECT_EQ(twitter->hashtags, "numblewick");
}

TEST_F(GoogleServerSettingsTest, OfflineTheContainerAnswersAtOnceAndTheBlockRunsSynchronously)
{
    GoogleServerSettings settings;
    // No container maker is installed here, so initialize leaves the container already loaded.
    settings.initialize();
    EXPECT_TRUE(settings.isContainerLoaded());
    int runs = 0;
    settings.onSettingsRefreshed([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(settings.isHintsEnabled()) << "defaults stay in force";
}

TEST_F(GoogleServerSettingsTest, TheBlockWaitsForASuccessOrANonZeroFailureAndRunsOnce)
{
    auto settings = scriptedSettings();
    ASSERT_NE(container, nullptr);
    // initialize started exactly one refresh.
    EXPECT_EQ(container->refreshes, 1);
    int runs = 0;
    settings->onSettingsRefreshed([&] { ++runs; });
    // Two seconds with no notice: each poll finds no answer and keeps waiting.
    advance(2.0);
    EXPECT_EQ(runs, 0) << "no answer: keeps polling";

    container->fail(TagContainerReceiver::kNoSavedContainerFailure, TagContainerReceiver::RefreshType::Saved);
    // A notice is only acted on at the next poll, hence one poll's advance after each.
    advance(GoogleServerSettings::kPollSeconds);
    EXPECT_EQ(runs, 0) << "a missing saved copy does not count as an answer";

    container->fail(TagContainerReceiver::kNetworkFailure, TagContainerReceiver::RefreshType::Network);
    advance(GoogleServerSettings::kPollSeconds);
    EXPECT_EQ(runs, 1);
    // Later polls do not run a block that has already run.
    advance(5.0);
    EXPECT_EQ(runs, 1);
}

TEST_F(GoogleServerSettingsTest, ASuccessReplacesEveryValueByTheContainers)
{
    auto settings = scriptedSettings();
    // (1LL << 32) + 7 = 4294967303; "a,b" splits into two suffixes; "not json" cannot be read as a
    // share record.
    container->values = {{"hintsEnabled", "0"},
                         {"showSkillFilterOnLogin", "0"},
                         {"conqueringThresholdMin", std::to_string((1LL << 32) + 7)},
                         {"leaderBoardSuffixes", "a,b"},
                         {"shareByFBJson", "not json"},
                         {"showCrossPromoScreen", "1"}};
    container->succeed(TagContainerReceiver::RefreshType::Saved);
    EXPECT_TRUE(settings->isContainerLoaded());
    EXPECT_FALSE(settings->isHintsEnabled());
    EXPECT_TRUE(settings->getShowSkillFilterOnLogin()) << "always true";
    // 4294967303 narrowed to 32 bits leaves 7, since 2^32 wraps to 0.
    EXPECT_EQ(settings->getConqueringThreshold(), 7) << "the low 32 bits";
    EXPECT_EQ(settings->getLeaderBoardSuffixes(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(settings->getShareInfoForFB().has_value());
    EXPECT_TRUE(settings->getShowCrossPromoScreen());
    EXPECT_TRUE(settings->isRateUsTheDefaultButton()) << "a key the container lacks keeps its default";

    container->values["leaderBoardSuffixes"] = "";
    // A second success re-reads every key present, so the new empty value takes effect.
    container->succeed(TagContainerReceiver::RefreshType::Network);
    // Splitting an empty string yields one empty suffix, not an empty list.
    EXPECT_EQ(settings->getLeaderBoardSuffixes(), (std::vector<std::string>{""}));
}

TEST_F(GoogleServerSettingsTest, APollAfterTheSettingsAreGoneDoesNothing)
{
    auto settings = scriptedSettings();
    int runs = 0;
    settings->onSettingsRefreshed([&] { ++runs; });
    // The settings are destroyed while a poll is still pending; the advance then runs that poll.
    settings.reset();
    advance(2.0);
    EXPECT_EQ(runs, 0);
}

} // namespace
} // namespace quorvane::analytics

namespace quorvane::analytics {
namespace {

// The first screen's wait, step by step on the manual clock: each row's
// container answers at the given times; the block must run at the expected
// poll, with the expected hints value in force.
TEST_F(GoogleServerSettingsTest, TheWaitingScreenIsReleasedByTheFirstRealAnswerOrAfterTenSeconds)
{
    using Type = TagContainerReceiver::RefreshType;
    // A notice played into the container at an offset from the start, carrying the values it sets.
    struct Notice {
        double at;
        std::optional<int> failureCode; // none: a success
        Type type;
        std::map<std::string, std::string> values;
    };
    struct Row {
        const char* what;
        std::vector<Notice> notices;
        double releasedAt;
        bool hintsEnabled;
    };
    const int network = TagContainerReceiver::kNetworkFailure;
    const int noSaved = TagContainerReceiver::kNoSavedContainerFailure;
    // Each expected release is the first half-second mark after the deciding notice: success at
    // 0.2 gives 0.5, a network answer at 1.2 gives 1.5, failure code 3 at 0.7 gives 1.0. A missing
    // saved copy alone never decides, so that row waits for the ten-second limit.
    const std::vector<Row> rows = {
        {"saved copy, then the network fails: the saved values stay",
         {{0.2, std::nullopt, Type::Saved, {{"hintsEnabled", "0"}}}, {1.2, network, Type::Network, {}}},
         0.5,
         false},
        {"no saved copy, then the network answers",
         {{0.2, noSaved, Type::Saved, {}}, {1.2, std::nullopt, Type::Network, {{"hintsEnabled", "0"}}}},
         1.5,
         false},
        {"no saved copy, then the network fails: the defaults",
         {{0.2, noSaved, Type::Saved, {}}, {2.2, network, Type::Network, {}}},
         2.5,
         true},
        {"only the missing saved copy: given up after ten seconds on the defaults",
         {{0.2, noSaved, Type::Saved, {}}},
         10.0,
         true},
        {"a failure of the saved copy other than a missing one", {{0.7, 3, Type::Saved, {}}}, 1.0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto settings = scriptedSettings();
        const double start = clock().now();
        std::optional<double> releasedAt;
        settings->onSettingsRefreshed([&] { releasedAt = clock().now() - start; });
        for (const Notice& notice : row.notices) {
            // Advances by what remains to the notice's offset, so offsets are measured from start
            // rather than as gaps between notices.
            advance(notice.at - (clock().now() - start));
            // Values are set before the notice, so a success reads the ones this notice carries.
            container->values = notice.values;
            if (notice.failureCode) {
                container->fail(*notice.failureCode, notice.type);
            } else {
                container->succeed(notice.type);
            }
        }
        // Runs every row on to 12 s, past the ten-second limit, so even a row with no deciding
        // notice gets released.
        advance(12.0 - (clock().now() - start));
        ASSERT_TRUE(releasedAt.has_value());
        EXPECT_NEAR(*releasedAt, row.releasedAt, 1e-6);
        EXPECT_EQ(settings->isHintsEnabled(), row.hintsEnabled);
        int later = 0;
        settings->onSettingsRefreshed([&] { ++later; });
        EXPECT_EQ(later, 1) << "once loaded, the block runs before the call returns";
    }
}

TEST_F(GoogleServerSettingsTest, AKeyMissingFromALaterRefreshKeepsTheLastValueRead)
{
    auto settings = scriptedSettings();
    container->values = {{"hintsEnabled", "0"}, {"feedbackTitle", "Hello"}};
    container->succeed(TagContainerReceiver::RefreshType::Saved);
    // The second refresh lacks hintsEnabled, so the false value read from the first must survive
    // it.
    container->values = {{"feedbackTitle", "Again"}};
    container->succeed(TagContainerReceiver::RefreshType::Network);
    EXPECT_FALSE(settings->isHintsEnabled());
    EXPECT_EQ(settings->getFeedbackTitle(), "Again");
    // Present in neither refresh, so the default stays.
    EXPECT_EQ(settings->getProgressReportEmailSubjectFormat(), "Numblewick Progress Report of %@");
}

} // namespace
} // namespace quorvane::analytics
