#pragma once
// The pre-game skill summary over the paused board: the learner's domains,
// each with a switch and the skills it can still test, the modes with theirs,
// "Customise" (the child's skills screen) and "Start" (back to the game,
// which starts the level again after any change). It grows out of the
// board's settings button over a blurred snapshot and shrinks back into it.
// A child of the board's scene (tag 9823, z 1000); the board pauses the
// director before it opens and the summary resumes it or has the board
// restart. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/GameController.h"
#include "parents/BaseSkillView.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class IconWithText;
class OverlayButton;
class StudentDomain;

class SkillSummaryFilterView : public BaseSkillView {
public:
    static constexpr const char* ScreenName = "SkillSummaryFilterView";
    static constexpr const char* TrackerAction = "SkillFilterSummary";
    static constexpr const char* SkillsForFormat = "Skills for %@";
    static constexpr const char* ModesHeader = "Modes";
    static constexpr const char* SectionTitle = "Doing Well In";
    static constexpr const char* CustomiseTitle = "Customise";
    static constexpr const char* StartTitle = "Start";
    static constexpr const char* CustomiseImage = "Assets/image/quorvane/allWorlds/button/Customize.png";
    static constexpr const char* StartImage = "Assets/image/quorvane/allWorlds/button/Start.png";
    static constexpr const char* ButtonFont = "Lato-Black";
    static constexpr float CustomiseFontSize = 25.0f;
    static constexpr float StartFontSize = 35.0f;
    static constexpr double TitleStrokeWidth = 3.0;
    // "Start" is a round button an eighth of the view wide.
    static constexpr double StartSizeDivisor = 8.0;
    static constexpr const char* HeaderFont = "Lato-Bold";
    static constexpr const char* InitializedLog = "##################Skill filter view initialized once#############";

    static constexpr std::int64_t SummaryTag = GameController::SkillFilterTag;
    static constexpr int SummaryZ = GameController::SkillFilterZ;
    static constexpr std::int64_t BoardTag = GameController::BoardLayerTag;
    static constexpr std::int64_t SettingsButtonTag = GameController::SettingsButtonTag;
    static constexpr std::int64_t PauseButtonTag = QuorvaneLayerBase::PauseButtonTag;
    static constexpr std::int64_t BackdropTag = 2323;
    static constexpr int BackdropZ = 100;
    static constexpr std::int32_t DomainTagOffset = 4000;

    static constexpr double ZoomInSeconds = 0.4;
    static constexpr double ZoomOutSeconds = 0.3;
    static constexpr double HiddenScale = 0.01;
    static constexpr std::size_t TabletSkillLines = 5;
    static constexpr std::size_t PhoneSkillLines = 2;

    // Names of the two buttons, for whoever looks inside.
    static constexpr const char* CustomiseName = "customise";
    static constexpr const char* StartName = "start";

    static std::shared_ptr<SkillSummaryFilterView> create(std::optional<std::int64_t> studentId,
                                                          const std::string& login, const Point& backgroundPosition,
                                                          const Size& backgroundContentSize,
                                                          bool hideChangeStudentControl, bool restartGame = false);

    void onEnter() override;
    void onExit() override;
    // Builds the content and hides it until animateIn.
    void initialize();

    // Grows out of the settings button, over a new blurred backdrop when asked.
    void animateIn(bool withNewBackdrop);
    void animateOut();
    void startGame();
    void customizeSkills();
    // After the zoom-out: the summary goes, the board resumes or restarts.
    void reStartGame();

    void domainSwitchChanged(OverlayControlHost& switchHost);
    void resultTypeSwitchChanged(OverlayControlHost& switchHost) override;

    std::optional<std::string> getTrackerAction() const override { return std::string(TrackerAction); }
    double getYOffset() const override;
    int getFontSize() const override;
    double getViewHeightFor(const Student& student, std::vector<FenwoAccordionSection>& sections) override;

    // The lines of skill names a domain shows on this device.
    static std::size_t skillLineLimit();
    // The board's settings button: the child with tag 4732 of the board
    // under the summary; none without a board.
    std::shared_ptr<IconWithText> getSettingsButton() const;
    void setBoardButtonsEnabled(bool enabled);
    // Where the settings button's icon is, in view coordinates; the middle
    // of the view when there is no board under the summary.
    Point settingsIconPoint() const;

    bool getShouldRestart() const { return shouldRestart; }

private:
    SkillSummaryFilterView(std::optional<std::int64_t> studentId, std::string login, const Point& backgroundPosition,
                           const Size& backgroundContentSize, bool hideChangeStudentControl, bool restartGame);

    // Where a row's switch stands from the row's start: left of its text.
    double switchBeforeText() const;
    // The modes, one row each from y on, switches before their names as the
    // domains have them, so long names never run under a switch; answers
    // 1.25 a mode.
    double addModes(OverlayView& panel, double& y, std::int32_t studentId, double x);
    std::shared_ptr<OverlayView> getHeader(double y, const std::string& label, double x) const;
    // Answers the lines shown plus 0.25.
    double addSkillNamesTo(OverlayView& panel, const StudentDomain& domain, double& y, double x);
    std::shared_ptr<OverlayView> getSkillNamesView(const ReportDetailData& row, double y, double x) const;
    // "Customise" and "Start" side by side under the modes, where they stay
    // in sight however many domains the learner has.
    void addButtons(double y, double nearX, double farX, OverlayView& panel);
    std::shared_ptr<OverlayButton> makeButton(const Rect& frame, const char* image, const char* title, float fontSize,
                                              const char* name) const;

    bool shouldRestart = false;
};

} // namespace quorvane
