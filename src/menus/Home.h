#pragma once
// The main menu: the welcome line, the Story, Practice and (tablets only)
// Split Screen buttons, the learner, reports and settings buttons, the corner
// button, the hero picture and a contact line. Registered as the "Home"
// screen; owned by its scene and rebuilt on every enter.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/names/ScreenNames.h"
#include "menus/SelectUserDelegate.h"
#include "menus/SkillFilterDoneDelegate.h"
#include "platform/engine/Point.h"
#include "platform/foundation/ServiceSlot.h"
#include "shell/screens/QuorvaneActLayerBase.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

class IconWithText;
class SceneNode;
class Student;

class Home : public QuorvaneActLayerBase, public SkillFilterDoneDelegate, public SelectUserDelegate {
public:
    static constexpr const char* ScreenName = ScreenNames::Home;
    static constexpr std::int64_t LearnerButtonTag = 91;
    static constexpr std::int64_t CornerButtonTag = 921;
    static constexpr std::int64_t StoryButtonTag = 5544;
    static constexpr std::int64_t PracticeButtonTag = 5553;
    static constexpr std::int64_t SplitScreenButtonTag = 5562;
    static constexpr std::int64_t SettingsButtonTag = 5580;
    static constexpr std::int64_t ReportsButtonTag = 5582;

    static constexpr double FirstMenuFadeSeconds = 2.5;
    static constexpr double HighlightIntervalSeconds = 12.0;
    static constexpr double FirstHighlightSeconds = 7.0;
    static constexpr double HighlightStepSeconds = 1.1;
    static constexpr double CornerButtonAngle = 27.0;
    // The corner button's gap to the screen's edges, in its height.
    static constexpr double CornerButtonMarginShare = 0.05;
    static constexpr double ModeLabelOpacity = 0.7;
    // The mode captions are read by a child: whole, with a dark rim.
    static constexpr double ModeCaptionOpacity = 1.0;
    static constexpr double FadedLabelOpacity = 0.75;
    // The contact line is for grown-ups: dark and whole, it reads on the
    // hills (white at 0.2 it did not).
    static constexpr double ContactOpacity = 1.0;
    // A mode button's picture shares the icon's z, added after it: drawn over
    // the icon and under the caption.
    static constexpr int ModePictureZ = IconWithText::IconZ;
    // The hero's height in fifths of the view on tablets: lower when the
    // remote settings show the cross-promotion screen, which sits above it.
    static constexpr float HeroFifthsWithCrossPromotion = 2.8F;
    static constexpr float HeroFifths = 3.2F;

    static constexpr const char* WelcomeFormat = "Welcome %@";
    static constexpr const char* DefaultLearnerLogin = "learner";
    static constexpr std::int32_t DefaultLearnerGrade = 1;
    static constexpr const char* DefaultLearnerWarning = "Added default user - learner!";
    // The contact line: our handle and site, then the support address the
    // Support page names (the deployment's), drawn smaller when it would
    // reach the corner buttons.
    static constexpr const char* ContactPrefix = "@numblewick  |  nmbl.fun";
    static constexpr const char* ContactSeparator = "  |  ";
    static constexpr double ContactMaxWidthShare = 0.6;
    static constexpr const char* WorldButtonFormat = "Assets/image/quorvane/%@/button";
    static constexpr const char* ControlsFolder = "Assets/image/quorvane/login/controls/";
    static constexpr const char* HeroImage = "Assets/image/quorvane/login/controls/max.png";
    static constexpr const char* CornerIconPath = "Assets/image/quorvane/allWorlds/button/%@.png";
    static constexpr const char* IndiaCornerIcon = "other_apps";
    static constexpr const char* CornerIcon = "apps-printables";
    static constexpr const char* CreditsScreen = "CreditsLayer";
    static constexpr const char* RateUsAction = "RateUsSettingsClicked";
    // Screens of other folders, opened through the screen registry when
    // they are there.
    static constexpr const char* ChooserScreen = "SelectUserLayer";
    static constexpr const char* ChooserTitle = "Change Learner";
    static constexpr const char* ParentScreen = "ParentScene";
    static constexpr const char* PrintablesScreen = "ParentScene:Printables";
    static constexpr const char* CrossPromotionScreen = "CrossPromotionLayer_Apple";
    static constexpr const char* ParentCategory = "Parent";
    static constexpr const char* ShowReportAction = "HomeShowReportClicked";
    static constexpr const char* ShowPrintablesAction = "HomeShowPrintablesClicked";
    static constexpr const char* CrossPromoteCategory = "CrossPromoteFlow";
    static constexpr const char* OurAppsClickedAction = "OurAppsClicked";
    static constexpr const char* OurAppsGateClearedAction = "OurAppsGateCleared";
    static constexpr const char* OurAppsGateFailedAction = "OurAppsGateFailed";
    static constexpr const char* OurAppsGateKey = "parentalGateForOurApps";
    static constexpr double CrossPromotionDelaySeconds = 0.5;

    // The support address, as the parents' area knows it from the
    // deployment (installed by its registration); while empty, the contact
    // line names no address.
    static inline ServiceSlot<std::function<std::string()>> supportAddress;
    // The contact line's text.
    static std::string contactText();

    // A scene holding a new menu; `fade` makes its buttons fade in over 2.5 s.
    static std::shared_ptr<SceneNode> scene(bool fade);
    static std::shared_ptr<SceneNode> scene(bool fade, bool startStory);
    // The shared fade-in duration: 2.5 s for the first menu, 0 afterwards.
    static double getFadeInDuration();
    static void resetFadeInDuration();

    void onEnter() override;
    void onExit() override;

    // Button actions.
    void storyMode();
    void startStoryMode(bool withClick);
    void practiceMode();
    void splitScreenMode();
    void studentSelected(const Student& student, bool newStudent) override;
    // The learner chooser was left by its back button: it may close. With
    // nobody logged in the first learner is, so the menu always has one.
    bool studentSelectionCanceled() override;
    void skillFilterDone() override;
    // Pushes the login review screen, registered by the parents' area, with
    // this menu as its delegate; false when none is registered.
    bool showLoginReview();
    // The learner chooser; the click sound only when `withClick`.
    void selectUserPopup(bool withClick);
    void showReports();
    void showPrintables();
    void onOurAppsButtonClicked();
    void onSettingsButtonClicked();
    void onCreditsClicked();
    void onRateUsClicked();
    // Pops the settings panel's scene while it is on top.
    void removeButtonsPanel();
    void highlightButtons();
    void highlightModeButton(std::int64_t tag);

    const std::string& getWorldPathPrefix() const { return worldPathPrefix; }

private:
    // The one place the game logs a learner in: the chooser only hands over
    // whom the child picked.
    void logIn(const Student& student);
    void addWelcomeLabel(const std::string& firstName);
    Point addSelectPlayerImage();
    void addConnectWithUsLabels();
    void addModeButtons();
    void addModeButton(const std::string& text, const std::string& icon, const Point& position, std::int64_t tag,
                       void (Home::*handler)());
    void addReportsImage(const Point& reference);
    void addDovu();
    void addSetting(const Point& reference);
    void addOurAppsButton();
    void fadeButton(IconWithText& button, double labelOpacity, double iconOpacity) const;
    void fadeNode(Node& node) const;
    std::string worldButtonPath() const;
    // Pushes the registered screen; answers false (logged) when it is absent.
    bool pushRegisteredScreen(const std::string& name) const;
    void postParentSectionOpened() const;
    // Calls the handler when a touch starts on the button's icon.
    void setToggleHandler(IconWithText& button, std::function<void(Home&)> handler);
    bool isTablet() const;

    bool startStoryIfPossible = false;
    bool isNewStudent = false;
    std::string worldPathPrefix;
};

} // namespace quorvane
