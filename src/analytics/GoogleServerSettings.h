#pragma once
// The remote settings the game runs with: every value lives under a key of a
// tag-manager container and holds a built-in default until the container
// has answered. initialize() opens and refreshes the container; the first
// screen waits in onSettingsRefreshed() until a refresh has succeeded or
// failed with a non-zero code, or for at most kMaxWaitSeconds. A key that a
// refresh lacks keeps its value. Made by ServerSettingsFactory once
// AnalyticsRegistration has installed it; lives for the whole process.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/settings/ServerSettings.h"
#include "platform/services/TagContainerReceiver.h"

namespace quorvane::analytics {

class GoogleServerSettings : public ServerSettings, public TagContainerReceiver {
public:
    // The container of this deployment.
    static constexpr const char* kContainerId = "GTM-QV7N4K";
    static constexpr double kPollSeconds = 0.5;
    // How long the first screen waits for an answer before the game goes on
    // with the defaults; counted as a failure with kWaitTimedOutFailure.
    static constexpr double kMaxWaitSeconds = 10.0;
    static constexpr int kWaitTimedOutFailure = -1;
    static constexpr const char* kGaveUpWaitingMessage =
        "The remote settings did not answer within {} s; going on with the defaults";

    // Fixed list ids of the e-mail subscriptions.
    static constexpr const char* kSubscribedWithOffersListId = "Reports & Updates";
    static constexpr const char* kSubscribedWithoutOffersListId = "Reports only";

    // Addresses inside the defaults, our own deployment's.
    static constexpr const char* kStorePageUrl = "https://apps.quorvane.example/numblewick";
    static constexpr const char* kMakerWebSite = "https://www.quorvane.example/";
    static constexpr const char* kSocialImageUrl = "https://images.quorvane.example/social/split_screen.jpg";
    static constexpr const char* kCompetitionUrl = "http://competition.quorvane.example/";
    static constexpr const char* kShareImageResource = "Assets/image/quorvane/social/split_screen.jpg";

    GoogleServerSettings();
    ~GoogleServerSettings() override;

    void initialize() override;
    void onSettingsRefreshed(const std::function<void()>& completion) override;
    void logMoveToStage(const std::string& stage, const std::map<std::string, std::string>& parameters) override;
    void logAnalyticsEvent(const std::string& event) override;
    bool isContainerLoaded() const { return containerLoaded.load(); }

    bool isInAppAppStoreDialogToBeShown() const override;
    bool isHomePageRatingShown() const override;
    bool isHomePageSubscribeShown() const;
    int getHomePageRatingOpacity() const override;
    bool isRateUsTheDefaultButton() const override;
    bool isTapToContinueToBeIgnored() const override;
    bool isRateUsInParentsSectionShown() const override;
    std::string getFeedbackTitle() const override;
    std::string getContactUsTitle() const override;
    bool isSummarySkillFilterToBeShownInPractice() const override;
    std::string getShareByEmailUrl() const override;
    // The stored share text when it is JSON, else none.
    std::optional<SocialShareInfo> getShareInfoForFB() const override;
    std::optional<SocialShareInfo> getShareInfoForTW() const override;
    std::string getProgressReportEmailSubjectFormat() const override;
    // The low 32 bits of the stored value.
    int getConqueringThreshold() const override;
    bool singleOptin() const override;
    bool showEmailScreen() const override;
    int emailScreenOption() const override;
    // Always true, whatever the container holds.
    bool getShowSkillFilterOnLogin() const override;
    bool getIsEmailCompulsory() const override;
    bool getShowHelpGuide() const override;
    std::vector<std::string> getLeaderBoardSuffixes() const override;
    bool isCandyCountsSubmitted() const override;
    std::string getCompetitionURL() const override;
    bool isHintsEnabled() const override;
    bool showCrossPromotion() const override;
    bool crossPromoShowPaidApp() const override;
    bool getShowCrossPromoScreen() const override;
    std::string getSubscribedWithOffersListId() const override { return kSubscribedWithOffersListId; }
    std::string getSubscribedWithoutOffersListId() const override { return kSubscribedWithoutOffersListId; }

    static std::string getDefaultShareByEmail();
    static std::string getDefaultShareByFBJson();
    static std::string getDefaultShareByTWJson();

    // Container notices (any thread).
    void containerRefreshBegan(TagContainer& container, RefreshType type) override;
    void containerRefreshSucceeded(TagContainer& container, RefreshType type) override;
    void containerRefreshFailed(TagContainer& container, int failureCode, RefreshType type) override;

private:
    // One field per container key.
    struct Values {
        bool inAppAppStoreDialogToBeShown = false;
        bool homePageRatingShown = true;
        bool homePageSubscribeShown = true;
        double homePageRatingOpacity = static_cast<double>(0.6f);
        bool rateUsDefaultButton = true;
        bool avoidTapToContinueWhenVOEnabled = true;
        bool rateUsInParentsSectionShown = false;
        std::string feedbackTitle = "How are you feeling right now?";
        std::string contactUsTitle = "Get a weekly progress report by e-mail";
        bool shootButton = false;
        bool showSummarySkillFilterinPracticeMode = true;
        std::string shareByEmail;
        std::string shareByFBJson;
        std::string shareByTWJson;
        std::string progressReportEmailSubjectFormat = "Numblewick Progress Report of %@";
        std::int64_t conqueringThresholdMin = 10;
        bool singleOptIn = true;
        bool showEmailScreen = true;
        std::int64_t emailScreenOption = 1;
        bool showSkillFilterOnLogin = false;
        bool emailCompulsory = false;
        bool showHelpGuide = false;
        std::vector<std::string> leaderBoardSuffixes{"Skill_Point", "candies_eaten"};
        bool candyCountsSubmittedForLeaderboard = true;
        std::string competitionURL = kCompetitionUrl;
        bool hintsEnabled = true;
        bool showCrossPromotion = false;
        bool showPaidAppCrossPromo = false;
        bool showCrossPromoScreen = false;
    };

    void initializeVariablesWithDefaults();
    void initializeVariablesWithContainer(const TagContainer& container);
    void createGoogleTagManagerInstance();
    Values snapshot() const;
    static std::optional<SocialShareInfo> shareInfo(const std::string& text);
    static std::vector<std::string> splitSuffixes(const std::string& text);

    mutable std::mutex mutex;
    Values values;
    std::atomic<bool> containerLoaded{false};
    std::shared_ptr<TagContainer> container;
    // When the first screen began to wait.
    std::optional<double> waitStarted;
    // Polls land on the clock's steps; a sum of 0.5 s steps may fall short
    // of 10 s by a rounding error.
    static constexpr double kClockSlack = 1e-6;
    // Polls hold it weakly, so a poll after the settings are gone does nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace quorvane::analytics
