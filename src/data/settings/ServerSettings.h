#pragma once
// The remote settings every screen asks for, one getter per setting, and at
// the same time their offline answers (false, 0, empty texts). The single
// shared instance is made by ServerSettingsFactory; the analytics folder
// installs the container-backed subclass there, which overrides the getters.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/services/ParentalGate.h"
#include "data/settings/SocialShareInfo.h"

namespace quorvane {

class ServerSettings {
public:
    // Offline values the game's own accounts would supply.
    static constexpr const char* OfflineShareByFBAppID = "100000000000000";
    static constexpr const char* SubscribedWithOffersListName = "Numblewick News and Reports";
    static constexpr const char* SubscribedWithoutOffersListName = "Numblewick Reports";

    ServerSettings() = default;
    virtual ~ServerSettings() = default;
    ServerSettings(const ServerSettings&) = delete;
    ServerSettings& operator=(const ServerSettings&) = delete;

    // Made through ServerSettingsFactory on the first call, then kept.
    static ServerSettings& sharedInstance();
    // Forgets the shared instance so the factory is asked again (tests).
    static void resetSharedInstanceForTesting();

    // Starts loading the settings.
    virtual void initialize() {}
    // Runs the block once the settings have answered: here at once.
    virtual void onSettingsRefreshed(const std::function<void()>& completion);
    // Hooks through which the analytics facade reports screens and events.
    virtual void logMoveToStage(const std::string& stage, const std::map<std::string, std::string>& parameters);
    virtual void logAnalyticsEvent(const std::string& event);

    virtual bool isHintsEnabled() const { return false; }
    virtual bool isTapToContinueToBeIgnored() const { return false; }
    virtual bool isRateUsTheDefaultButton() const { return false; }
    virtual bool isInAppAppStoreDialogToBeShown() const { return false; }
    virtual bool isSummarySkillFilterToBeShownInPractice() const { return false; }
    virtual bool getShowSkillFilterOnLogin() const { return false; }
    virtual bool getShowCrossPromoScreen() const { return false; }
    virtual std::string getContactUsTitle() const { return {}; }
    virtual std::string getShareByEmailUrl() const { return {}; }
    // The share texts of the two social networks; none offline.
    virtual std::optional<SocialShareInfo> getShareInfoForFB() const { return std::nullopt; }
    virtual std::optional<SocialShareInfo> getShareInfoForTW() const { return std::nullopt; }
    virtual std::string getShareByFBAppID() const { return OfflineShareByFBAppID; }
    virtual std::string getSubscribedWithOffersListId() const { return {}; }
    virtual std::string getSubscribedWithoutOffersListId() const { return {}; }
    // A format with one text placeholder.
    virtual std::string getProgressReportEmailSubjectFormat() const { return {}; }
    // Minutes.
    virtual int getConqueringThreshold() const { return 0; }
    virtual bool getIsEmailCompulsory() const { return false; }
    virtual std::string getCompetitionURL() const { return {}; }

    virtual int emailScreenOption() const { return 1; }
    virtual bool showEmailScreen() const { return false; }
    virtual bool singleOptin() const { return false; }
    virtual bool isHomePageRatingShown() const { return false; }
    virtual int getHomePageRatingOpacity() const { return 0; }
    virtual bool isRateUsInParentsSectionShown() const { return false; }
    virtual std::string getFeedbackTitle() const { return {}; }
    virtual std::string getSubscribedWithOffersListName() const { return SubscribedWithOffersListName; }
    virtual std::string getSubscribedWithoutOffersListName() const { return SubscribedWithoutOffersListName; }
    virtual bool getShowHelpGuide() const { return false; }
    virtual std::vector<std::string> getLeaderBoardSuffixes() const { return {}; }
    virtual bool isCandyCountsSubmitted() const { return false; }
    virtual bool showCrossPromotion() const { return true; }
    virtual bool crossPromoShowPaidApp() const { return false; }
    // A new numeric parental gate (made by the builder the parents' folder
    // installs); nullptr before it is installed.
    virtual std::shared_ptr<ParentalGate> buildDefaultParentalGate() const;
};

} // namespace quorvane
