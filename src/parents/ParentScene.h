#pragma once
// The parents' area: one screen with a strip of tabs along its top ("Report",
// "Curriculum", "Printables" or, in India, "Subscribe", and "Support") over
// a page background, and the chosen tab's page below. The outward tabs sit
// behind the parental gate, asked at most once per visit. The learner shown
// is the one logged in on entering until another is chosen through "Change
// Learner"; leaving for the chooser and coming back keeps both the choice and
// the cleared gate. When the learner shown is deleted there, the area falls
// back to the learner logged in, or, with none left, asks for one through
// the chooser. Owned by its scene; main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "menus/SelectUserDelegate.h"
#include "platform/engine/Point.h"
#include "platform/engine/Size.h"
#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class Action;
class Button;
class Student;
class TabbedPanel;

class ParentScene : public QuorvaneActLayerBase, public SelectUserDelegate {
public:
    static constexpr const char* ScreenName = "ParentScene";
    // "ParentScene:<tab>" opens the area on that tab.
    static constexpr char TabSeparator = ':';

    static constexpr const char* ReportTab = "Report";
    static constexpr const char* CurriculumTab = "Curriculum";
    static constexpr const char* PrintablesTab = "Printables";
    static constexpr const char* SubscribeTab = "Subscribe";
    static constexpr const char* SupportTab = "Support";

    static constexpr std::int64_t BackgroundSpriteTag = 90909081;
    static constexpr std::int64_t ContentTag = 98766;
    static constexpr int BackgroundSpriteZ = 1;
    static constexpr int TabStripZ = 0;
    static constexpr int ContentZ = 3;
    static constexpr int BackButtonZ = 100;

    static constexpr const char* BackgroundImage = "Assets/image/quorvane/report/report_background.png";
    static constexpr const char* BackImage = "Assets/image/quorvane/report/back.png";
    static constexpr const char* TabImage = "Assets/image/quorvane/report/tab.png";
    static constexpr const char* ConnectImage = "Assets/image/quorvane/report/connect.png";

    // The page fills the lower nine tenths; the strip takes the rest.
    static constexpr double BackgroundHeightShare = 0.9;
    // The page picture's white card ends this share of the picture's height
    // above its bottom (26 of 692); the Report and Curriculum lists stop
    // ListGap points (on a 768-point-high view) above the card's edge.
    static constexpr double CardBottomMarginShare = 26.0 / 692.0;
    static constexpr double ListGap = 12.0;
    static constexpr double ReferenceViewHeight = 768.0;
    static constexpr double TabUnitDivisor = 70.0;
    static constexpr double FirstTabMarginUnits = 3.0;
    static constexpr double BackButtonXDivisor = 12.0;
    static constexpr double ContentChangeDelaySeconds = 0.01;
    static constexpr double StripEnableDelaySeconds = 0.4;

    static constexpr const char* ParentCategory = "Parent";
    static constexpr const char* StartAction = "Start";
    static constexpr const char* EndAction = "End";
    static constexpr const char* UnknownLabel = "Unknown";

    ParentScene();

    // The area opened on "Report".
    static std::shared_ptr<SceneNode> scene();
    // The area opened on the tab with that caption; a caption the strip does
    // not hold selects no tab and shows no page.
    static std::shared_ptr<SceneNode> sceneWithSelectedIndex(const std::string& tab);
    // The area on that tab with the gate already passed (to look at a page).
    static std::shared_ptr<SceneNode> sceneWithPageShown(const std::string& tab);

    void onEnter() override;
    void onExit() override;

    void initializeStudentInformation();
    using QuorvaneActLayerBase::setupBackground;
    void setupBackground();
    void addMenuButtons();
    void showView();

    void onReportTabClicked(Button& button);
    void onSkillFilterTabClicked(Button& button);
    void onPrintablesTabClicked(Button& button);
    void onFeedbackTabClicked(Button& button);
    void onConnectTabClicked(Button& button);
    void actualShowPrintablesAfterAgeGate();
    void actualShowFeedbackAfterAgeGate();
    void actualShowContactUsAfterAgeGate();

    void disableTouches();
    void enableTouches();
    void onBeginShowParentalGate() override;
    void onParentGateFinished(ParentalGate& gate) override;
    // Turns the strip on again 0.4 s later and selects the shown tab without a sound.
    void enableTabbedPanel();
    void actualEnableTabbedPanel();

    // The learner chooser's answers ("Change Learner").
    void studentSelected(const Student& student, bool isNewStudent) override;
    bool studentSelectionCanceled() override;

    bool getHasClearedAgeGate() const { return hasClearedAgeGate; }
    const std::string& getSelectedTab() const { return selectedTab; }
    const std::string& getInitialSelectedTab() const { return initialSelectedTab; }
    const std::string& getStudentLogin() const { return studentLogin; }
    std::optional<std::int64_t> getStudentEntityId() const { return studentEntityId; }
    const Point& getBackgroundPosition() const { return backgroundPosition; }
    const Size& getBackgroundContentSize() const { return backgroundContentSize; }
    // Where the Report and Curriculum lists end, in points from the view's top.
    double listsBottom() const;
    std::shared_ptr<TabbedPanel> getTabbedPanel() const;

private:
    enum class GatedPage { Printables, Feedback, ContactUs };

    void setTouches(bool enabled);
    void changeUngatedContent(const std::string& tab);
    void openGatedPage(GatedPage page);
    void showGatedPage(GatedPage page);
    void replaceContent(std::shared_ptr<Node> content, const std::string& tab);
    std::shared_ptr<Node> makeUngatedPage(const std::string& tab) const;

    bool hasClearedAgeGate = false;
    // The chooser was opened because there was no learner to show.
    bool askedForLearner = false;
    std::string selectedTab = ReportTab;
    std::string initialSelectedTab = ReportTab;
    std::string studentLogin;
    std::optional<std::int64_t> studentEntityId;
    Point backgroundPosition;
    Size backgroundContentSize;
    std::shared_ptr<Action> action;
    std::shared_ptr<Button> backButton;
};

} // namespace quorvane
