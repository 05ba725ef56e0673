/*
 * Holds the remote settings in a mutex-guarded Values record that most getters copy whole. The
 * constructor sets defaults and builds the three share texts, and initialize() opens the container
 * and asks it to refresh. The refresh callbacks mark the container loaded, and a success copies
 * each key that is present over the current record, then publishes the result.
 * onSettingsRefreshed() runs its completion once the container is loaded and polls on the main
 * queue until then. After the maximum wait it reports a timeout failure, or, when there is no
 * container, marks the settings loaded.
 */
#include "analytics/GoogleServerSettings.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "data/settings/ServerSettingsFactory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainQueue.h"
#include "platform/services/TagContainer.h"
#include "platform/services/TagManager.h"

namespace quorvane::analytics {

namespace {
// Logged on each poll that finds the container still unloaded.
constexpr const char* kWaitingMessage = "Container not available waiting!@@@!@!!@!";

// The share records keep their member order, and "/" written as "\/" as the
// service's own JSON writer does.
std::string escapedShareJson(const nlohmann::ordered_json& record)
{
    const std::string text = record.dump();
    std::string escaped;
    escaped.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '/') {
            escaped += "\\/";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// ordered_json keeps the members in the order they are set here, and the dump writes them in that
// order.
nlohmann::ordered_json shareRecord(const char* cancelEvent, nlohmann::ordered_json title, const char* serviceType,
                                   const char* sharedEvent)
{
    nlohmann::ordered_json record;
    record["cancelEvent"] = cancelEvent;
    record["body"] = "Kids love Numblewick. Try it out now!";
    // Taken as JSON so callers can choose its kind: the FB record passes "" and gets an empty
    // string, while the TW record passes nullptr and gets JSON null.
    record["title"] = std::move(title);
    record["via"] = "quorvane";
    record["hashtags"] = "numblewick";
    record["url"] = GoogleServerSettings::kStorePageUrl;
    record["imageUrl"] = GoogleServerSettings::kShareImageResource;
    record["serviceType"] = serviceType;
    record["onlineImageUrl"] = GoogleServerSettings::kSocialImageUrl;
    record["sharedEvent"] = sharedEvent;
    record["redirectUrl"] = GoogleServerSettings::kMakerWebSite;
    return record;
}

// Each read helper writes its field only when the key is present, so an absent key leaves the
// field as it was; the four differ only in the container getter they call.
void readBoolean(const TagContainer& source, const char* key, bool& field)
{
    if (source.has(key)) {
        field = source.booleanForKey(key);
    }
}

void readDouble(const TagContainer& source, const char* key, double& field)
{
    if (source.has(key)) {
        field = source.doubleForKey(key);
    }
}

void readString(const TagContainer& source, const char* key, std::string& field)
{
    if (source.has(key)) {
        field = source.stringForKey(key);
    }
}

void readInt64(const TagContainer& source, const char* key, std::int64_t& field)
{
    if (source.has(key)) {
        field = source.int64ForKey(key);
    }
}
} // namespace

// Only the defaults are set here; no container is opened until initialize() is called.
GoogleServerSettings::GoogleServerSettings()
{
    initializeVariablesWithDefaults();
}

GoogleServerSettings::~GoogleServerSettings() = default;

void GoogleServerSettings::initializeVariablesWithDefaults()
{
    // Every field except the three share texts keeps what a fresh Values holds, and those texts
    // are built before the lock is taken.
    Values defaults;
    defaults.shareByEmail = getDefaultShareByEmail();
    defaults.shareByFBJson = getDefaultShareByFBJson();
    defaults.shareByTWJson = getDefaultShareByTWJson();
    std::lock_guard lock(mutex);
    values = std::move(defaults);
}

void GoogleServerSettings::initialize()
{
    createGoogleTagManagerInstance();
}

void GoogleServerSettings::createGoogleTagManagerInstance()
{
    TagManager& manager = TagManager::getInstance();
    manager.setLogLevel(TagManager::kLogLevelWarning);
    // This object is the second argument; a null container means no refresh runs, and
    // onSettingsRefreshed() marks the settings loaded once the wait runs out.
    container = manager.openContainer(kContainerId, this);
    if (container) {
        container->refresh();
    }
}

void GoogleServerSettings::onSettingsRefreshed(const std::function<void()>& completion)
{
    // The wait is timed from the first call, and every later poll measures from that same start.
    if (!waitStarted) {
        waitStarted = Clock::current().now();
    }
    // kClockSlack is taken off kMaxWaitSeconds, so the cut-off comes that much earlier and a poll
    // landing just before the full wait still ends it.
    if (!containerLoaded.load() && Clock::current().now() - *waitStarted >= kMaxWaitSeconds - kClockSlack) {
        // A container that never answers must not keep the game from starting.
        spdlog::warn(kGaveUpWaitingMessage, kMaxWaitSeconds);
        if (container) {
            // The timeout goes through the same path as a real refresh failure, with
            // kWaitTimedOutFailure as the code.
            containerRefreshFailed(*container, kWaitTimedOutFailure, RefreshType::Network);
        } else {
            containerLoaded.store(true);
        }
    }
    if (containerLoaded.load()) {
        if (completion) {
            completion();
        }
        return;
    }
    spdlog::warn(kWaitingMessage);
    // The poll holds only a weak reference to alive, so once alive has no owner the queued call
    // does nothing and the polling stops; this is used only after the lock succeeds.
    std::weak_ptr<bool> stillAlive = alive;
    // Each poll calls onSettingsRefreshed again with the same completion after kPollSeconds, and
    // this repeats until the container is loaded.
    MainQueue::getSharedInstance().asyncAfter(kPollSeconds, [this, stillAlive, completion] {
        if (stillAlive.lock()) {
            onSettingsRefreshed(completion);
        }
    });
}

// The remote-settings side's analytics hooks stay inert.
void GoogleServerSettings::logMoveToStage(const std::string& stage, const std::map<std::string, std::string>&)
{
    // Only the stage is forwarded; the property map is dropped.
    logAnalyticsEvent(stage);
}

void GoogleServerSettings::logAnalyticsEvent(const std::string&)
{}

void GoogleServerSettings::containerRefreshBegan(TagContainer&, RefreshType)
{
    spdlog::warn("3#######################REFRESH BEGAN");
}

void GoogleServerSettings::containerRefreshSucceeded(TagContainer& refreshed, RefreshType)
{
    spdlog::warn("3#######################REFRESH SUCCUESS: {}", refreshed.description());
    // Loaded is set before the keys are read, so the container counts as answered even if it holds
    // none of them.
    containerLoaded.store(true);
    initializeVariablesWithContainer(refreshed);
}

void GoogleServerSettings::containerRefreshFailed(TagContainer&, int failureCode, RefreshType)
{
    // Code 0 only says that no copy is saved on the device: the network's
    // answer is still to come.
    if (failureCode != kNoSavedContainerFailure) {
        // Any other code is a final answer: the wait ends, and the settings keep what they hold
        // because a failure reads nothing.
        containerLoaded.store(true);
    }
    spdlog::warn("3#######################REFRESH FAILURE {}", failureCode);
}

void GoogleServerSettings::initializeVariablesWithContainer(const TagContainer& source)
{
    // A key the refresh lacks keeps what it holds: the default, or the last
    // value read, rather than the container's empty answer.
    Values read = snapshot();
    readBoolean(source, "inAppAppStoreDialogToBeShown", read.inAppAppStoreDialogToBeShown);
    readBoolean(source, "homePageRatingShown", read.homePageRatingShown);
    readBoolean(source, "homePageSubscribeShown", read.homePageSubscribeShown);
    readDouble(source, "homePageRatingOpacity", read.homePageRatingOpacity);
    readBoolean(source, "rateUsDefaultButton", read.rateUsDefaultButton);
    readBoolean(source, "avoidTapToContinueWhenVOEnabled", read.avoidTapToContinueWhenVOEnabled);
    readBoolean(source, "rateUsInParentsSectionShown", read.rateUsInParentsSectionShown);
    readString(source, "feedbackTitle", read.feedbackTitle);
    readString(source, "contactUsTitle", read.contactUsTitle);
    readBoolean(source, "shootButton", read.shootButton);
    readBoolean(source, "showSummarySkillFilterinPracticeMode", read.showSummarySkillFilterinPracticeMode);
    readString(source, "shareByEmail", read.shareByEmail);
    readString(source, "shareByFBJson", read.shareByFBJson);
    readString(source, "shareByTWJson", read.shareByTWJson);
    readString(source, "progressReportEmailSubjectFormat", read.progressReportEmailSubjectFormat);
    readInt64(source, "conqueringThresholdMin", read.conqueringThresholdMin);
    readBoolean(source, "singleOptIn", read.singleOptIn);
    readBoolean(source, "showEmailScreen", read.showEmailScreen);
    readInt64(source, "emailScreenOption", read.emailScreenOption);
    readBoolean(source, "showSkillFilterOnLogin", read.showSkillFilterOnLogin);
    readBoolean(source, "emailCompulsory", read.emailCompulsory);
    readBoolean(source, "showHelpGuide", read.showHelpGuide);
    // The comma list replaces the whole vector rather than adding to it.
    if (source.has("leaderBoardSuffixes")) {
        read.leaderBoardSuffixes = splitSuffixes(source.stringForKey("leaderBoardSuffixes"));
    }
    readBoolean(source, "candyCountsSubmittedForLeaderboard", read.candyCountsSubmittedForLeaderboard);
    readString(source, "competitionURL", read.competitionURL);
    readBoolean(source, "hintsEnabled", read.hintsEnabled);
    readBoolean(source, "showCrossPromotion", read.showCrossPromotion);
    readBoolean(source, "showPaidAppCrossPromo", read.showPaidAppCrossPromo);
    readBoolean(source, "showCrossPromoScreen", read.showCrossPromoScreen);
    // Published whole, so a reader on the main thread never sees half a refresh.
    std::lock_guard lock(mutex);
    values = std::move(read);
}

GoogleServerSettings::Values GoogleServerSettings::snapshot() const
{
    std::lock_guard lock(mutex);
    return values;
}

std::vector<std::string> GoogleServerSettings::splitSuffixes(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // Empty pieces are kept: "a,b" gives {"a","b"}, "a," gives {"a",""}, and "" gives one
        // empty string; the last piece takes everything after the final comma.
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

std::optional<SocialShareInfo> GoogleServerSettings::shareInfo(const std::string& text)
{
    // Text that does not parse gives an empty optional, and a parsed record is logged as JSON
    // again before it is returned.
    auto record = SocialShareInfo::fromJSONString(text);
    if (record) {
        spdlog::warn("JSON: {}", record->toJSONString());
    }
    return record;
}

std::string GoogleServerSettings::getDefaultShareByEmail()
{
    // The store page URL ends the body, the body's line breaks are raw newlines, and the
    // apostrophe is the U+2019 character.
    return std::string("mailto:?subject=Numblewick - An Awesome Math Game For Kids!&body=I just found this cool "
                       "Math game for kids called Numblewick.\n\nWhy don\u2019t you try it out?\n\n")
        + kStorePageUrl;
}

std::string GoogleServerSettings::getDefaultShareByFBJson()
{
    // Stored as JSON text rather than as a record, so both the default and a refreshed value are
    // parsed by shareInfo() when read.
    return escapedShareJson(
        shareRecord("ContactUsFaceBookCanceled", "", "com.apple.social.facebook", "ContactUsFaceBookShared"));
}

std::string GoogleServerSettings::getDefaultShareByTWJson()
{
    return escapedShareJson(
        shareRecord("ContactUsTwitterCanceled", nullptr, "com.apple.social.twitter", "ContactUsTwitterShared"));
}

bool GoogleServerSettings::isInAppAppStoreDialogToBeShown() const
{
    // Each getter copies the whole Values under the lock and returns one field, so the value comes
    // from a single published record.
    return snapshot().inAppAppStoreDialogToBeShown;
}
bool GoogleServerSettings::isHomePageRatingShown() const
{
    return snapshot().homePageRatingShown;
}
bool GoogleServerSettings::isHomePageSubscribeShown() const
{
    return snapshot().homePageSubscribeShown;
}
int GoogleServerSettings::getHomePageRatingOpacity() const
{
    return static_cast<int>(snapshot().homePageRatingOpacity);
}
bool GoogleServerSettings::isRateUsTheDefaultButton() const
{
    return snapshot().rateUsDefaultButton;
}
bool GoogleServerSettings::isTapToContinueToBeIgnored() const
{
    return snapshot().avoidTapToContinueWhenVOEnabled;
}
bool GoogleServerSettings::isRateUsInParentsSectionShown() const
{
    return snapshot().rateUsInParentsSectionShown;
}
std::string GoogleServerSettings::getFeedbackTitle() const
{
    return snapshot().feedbackTitle;
}
std::string GoogleServerSettings::getContactUsTitle() const
{
    return snapshot().contactUsTitle;
}
bool GoogleServerSettings::isSummarySkillFilterToBeShownInPractice() const
{
    return snapshot().showSummarySkillFilterinPracticeMode;
}
std::string GoogleServerSettings::getShareByEmailUrl() const
{
    return snapshot().shareByEmail;
}
std::optional<SocialShareInfo> GoogleServerSettings::getShareInfoForFB() const
{
    return shareInfo(snapshot().shareByFBJson);
}
std::optional<SocialShareInfo> GoogleServerSettings::getShareInfoForTW() const
{
    return shareInfo(snapshot().shareByTWJson);
}
std::string GoogleServerSettings::getProgressReportEmailSubjectFormat() const
{
    return snapshot().progressReportEmailSubjectFormat;
}
int GoogleServerSettings::getConqueringThreshold() const
{
    // Only the low 32 bits are kept and read back as signed: 4294967297 gives 1, and 0 up to
    // 2147483647 come back unchanged.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(snapshot().conqueringThresholdMin));
}
bool GoogleServerSettings::singleOptin() const
{
    return snapshot().singleOptIn;
}
bool GoogleServerSettings::showEmailScreen() const
{
    return snapshot().showEmailScreen;
}
int GoogleServerSettings::emailScreenOption() const
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(snapshot().emailScreenOption));
}
bool GoogleServerSettings::getShowSkillFilterOnLogin() const
{
    return true;
}
bool GoogleServerSettings::getIsEmailCompulsory() const
{
    return snapshot().emailCompulsory;
}
bool GoogleServerSettings::getShowHelpGuide() const
{
    return snapshot().showHelpGuide;
}
std::vector<std::string> GoogleServerSettings::getLeaderBoardSuffixes() const
{
    return snapshot().leaderBoardSuffixes;
}
bool GoogleServerSettings::isCandyCountsSubmitted() const
{
    return snapshot().candyCountsSubmittedForLeaderboard;
}
std::string GoogleServerSettings::getCompetitionURL() const
{
    return snapshot().competitionURL;
}
bool GoogleServerSettings::isHintsEnabled() const
{
    return snapshot().hintsEnabled;
}
bool GoogleServerSettings::showCrossPromotion() const
{
    return snapshot().showCrossPromotion;
}
bool GoogleServerSettings::crossPromoShowPaidApp() const
{
    return snapshot().showPaidAppCrossPromo;
}
bool GoogleServerSettings::getShowCrossPromoScreen() const
{
    return snapshot().showCrossPromoScreen;
}

} // namespace quorvane::analytics
