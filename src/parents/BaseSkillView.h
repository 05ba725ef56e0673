#pragma once
// The common base of the parents' views that show or change one learner's
// skills (the Report tab first). A node added to a screen layer: it draws a
// heading (a title and a button with the learner's first name that opens the
// learner chooser) and lays a scroll view holding an accordion of sections
// over the game, kept in step with the accordion's height. Subclasses supply
// the sections; the base offers the row building blocks (labels, switches,
// toggle rows, result-type rows, the dimming of switched-off rows) and the
// section colour of each skill state. The overlay views leave with the node.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parents/FenwoAccordionSection.h"
#include "parents/FenwoAccordionSectionStyle.h"
#include "parents/ReportBuilder.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayGradientView.h"
#include "platform/app/OverlayScrollView.h"
#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/engine/Size.h"
#include "shell/media/FontUtil.h"

namespace quorvane {

class FenwoAccordionView;
class IconWithText;
class SwitchControl;
class Student;

class BaseSkillView : public Node {
public:
    // Tags of the heading and the overlay views.
    static constexpr std::int64_t StudentButtonTag = 2000;
    static constexpr std::int64_t TitleLabelTag = 9876;
    static constexpr std::int64_t ScrollViewTag = 98761;
    static constexpr std::int64_t AccordionTag = 98771;
    // Result-type switches carry the row's entityId plus this.
    static constexpr std::int32_t ResultTypeTagOffset = 1000;

    // The texts measured for the row geometry.
    static constexpr const char* ReferenceAccuracyText = "100 %%";
    static constexpr const char* ReferenceSkillNameText = "Subtraction Without Borrow within 1000";

    static constexpr float TabletMultiplicationFactor = 1.5f;
    static constexpr float PhoneMultiplicationFactor = 3.0f;
    static constexpr float TabletTopicFactor = 2.0f;
    static constexpr float PhoneTopicFactor = 2.2f;
    static constexpr float TabletSkillFactor = 1.8f;
    static constexpr float PhoneSkillFactor = 2.0f;
    static constexpr double TabletSwitchOffset = 5.0;
    static constexpr double PhoneSwitchOffset = 0.0;
    static constexpr double TabletFontFactor = 1.0;
    static constexpr double PhoneFontFactor = 1.5;

    // Names of 12 code points or more show their first 11.
    static constexpr std::size_t LongNameLength = 12;
    static constexpr std::size_t ShownNameLength = 11;
    // Row labels longer than this end in "...".
    static constexpr int LabelLength = 47;

    static constexpr const char* ChangeLearnerTitle = "Change Learner";
    static constexpr const char* StudentButtonFont = FontUtil::LatoBlackFont;
    static constexpr float StudentButtonFontSize = 45.0f;
    static constexpr const char* StudentButtonIcon = "student-Button";
    static constexpr const char* StudentButtonIconPath = "Assets/image/quorvane/report/%@.png";
    static constexpr double TabletButtonIconDivisor = 10.0;
    static constexpr double PhoneButtonIconDivisor = 8.5;
    static constexpr double ButtonLabelScale = 0.75;
    static constexpr double ButtonLabelGap = 8.0;
    static constexpr double ButtonIconOpacity = 0.75;
    static constexpr double ButtonStrokeWeight = 1.0;
    // The page's text colour, as on the other parents' pages.
    static constexpr Color PageTextColor = Color::fromBytes(60, 40, 120);
    // Room between the card's left edge and the title.
    static constexpr double TitleMarginShare = 0.03;

    static constexpr const char* LabelFont = "Lato-Bold";
    static constexpr const char* ItalicLabelFont = "Lato-MediumItalic";
    static constexpr const char* ThinFont = "Lato";
    static constexpr float ToggleFontSize = 25.0f;
    static constexpr double SwitchCornerRadius = 16.0;
    static constexpr double PhoneSwitchScale = 0.7;
    static constexpr Color SwitchEnabledColor{1.0, 0.0, 0.0, 1.0};
    static constexpr Color SwitchDisabledColor{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1.0};
    static constexpr double DimmedAlpha = 0.6;
    static constexpr double ResultTypeRowShare = 1.25;

    static constexpr double FadeSeconds = 0.4;
    static constexpr double FollowSeconds = 0.5;
    static constexpr double SectionStyleHeaderHeight = 100.0;
    static constexpr double SectionStyleFontSize = 15.0;
    // The gradient's height before the accordion stretches it.
    static constexpr double GradientHeight = 100.0;

    static constexpr const char* UnknownErrorTitle = "Unknown Error";
    static constexpr const char* UnknownErrorMessage =
        "Opps, looks like something is really wrong with your setup.  Try opening this screen again, if the problem "
        "persists, consider reinstalling the app.  Sorry for the inconvenience.";
    static constexpr const char* OkTitle = "Ok";
    static constexpr const char* TrackerCategory = "Parent";
    static constexpr const char* TrackerLabel = "Unknown";

    ~BaseSkillView() override;

    // The learner's first name as the button shows it: cut to its first 11
    // code points when it has 12 or more, never inside a UTF-8 sequence.
    static std::string getDisplayStudentName(const std::string& name);
    // The flat background of a section: 0 doing well, 1 struggling, 2 not
    // started, 3 the skill filter's panels.
    static Color getColorFor(int state);

    void onEnter() override;
    void onExit() override;

    // Fade the overlay views out and in while something covers the screen.
    void onHideNativeControls();
    void onShowNativeControls();

    // Overridden by the views.
    virtual std::optional<std::string> getTrackerAction() const { return std::nullopt; }
    // Appends the sections and answers the accordion's starting height.
    virtual double getViewHeightFor(const Student& student, std::vector<FenwoAccordionSection>& sections);
    virtual double getYOffset() const;
    virtual int getFontSize() const;
    virtual double getSwitchOffset() const;

    // --- heading ---
    void addStudentNameButton(const std::string& title);
    void selectUserPopup(int touchState);

    // --- report builder ---
    void resetReportBuilder();
    void toggleReportBuilder();
    void releaseReportBuilder() { reportBuilder.reset(); }
    const std::shared_ptr<ReportBuilder>& getReportBuilder() const { return reportBuilder; }

    // --- overlay views ---
    void addSkillView();
    void addSkillViewWithStyle(const std::shared_ptr<FenwoAccordionSectionStyle>& style);
    static std::shared_ptr<FenwoAccordionSectionStyle> getDefaultAccordionSectionStyle();
    void cleanupScrollView();
    void initializeReferenceLabels();

    // --- row building blocks ---
    std::shared_ptr<OverlayControlHost> getLabel(const std::string& text, double xOffset, int fontSize, bool italics,
                                                 double labelWidth) const;
    std::shared_ptr<OverlayControlHost> getSwitchWithTag(std::int64_t tag, const OverlayView& referenceLabel,
                                                         double xOffset,
                                                         std::function<void(OverlayControlHost&)> onChange, bool isOn,
                                                         bool isEnabled) const;
    std::shared_ptr<OverlayView> getToggleViewWithLabel(const std::string& label, std::int64_t tag, double x, double y,
                                                        double switchXOffset,
                                                        std::function<void(OverlayControlHost&)> onChange, bool isOn,
                                                        bool isEnabled, bool thinFont, double labelOffset,
                                                        double labelWidth);
    static void updateAlphaFor(OverlayControlHost& switchHost, bool isEnabled);
    // One toggle row per result type of the learner, from y on; answers 1.25
    // for every row added.
    double addStudentResultTypesToView(OverlayView& view, double& y, std::int32_t studentId, double xOffset);
    virtual void resultTypeSwitchChanged(OverlayControlHost& switchHost);
    std::shared_ptr<OverlayGradientView> getGradientFor(int state) const;
    float getTopicMultiplicationFactor() const;
    float getSkillMultiplicationFactor() const;
    static bool isIpad();

    // Where the scroll area ends, in points from the view's top: the view's
    // bottom unless set. A page that draws a card under the lists (the
    // parents' scene) sets its card's bottom, so the lists stay on it.
    void setScrollAreaBottom(double y) { scrollAreaBottom = y; }
    double getScrollAreaBottom() const { return scrollAreaBottom.value_or(szWin.height); }

    // --- what the views and their tests read ---
    const Size& getWinSize() const { return szWin; }
    float getMultiplicationFactor() const { return multiplicationFactor; }
    const Size& getReferenceHeaderSize() const { return referenceHeaderSize; }
    const Size& getReferenceSkillNameSize() const { return referenceSkillNameSize; }
    const Size& getReferenceAccuracySize() const { return referenceAccuracySize; }
    // The row height.
    double rowHeight() const { return referenceSkillNameSize.height; }
    const std::shared_ptr<OverlayScrollView>& getScrollView() const { return scrollView; }
    std::shared_ptr<FenwoAccordionView> getAccordion() const;
    const std::optional<std::int64_t>& getStudentEntityId() const { return studentEntityId; }
    const std::string& getStudentLogin() const { return studentLogin; }

protected:
    BaseSkillView(std::optional<std::int64_t> studentId, std::string login, const Point& backgroundPosition,
                  const Size& backgroundContentSize, bool hideChangeStudentControl);

    ReportBuilder::Sizes builderSizes() const;

private:
    std::shared_ptr<Node> createReportTypePrefix(const std::string& title);
    void addAccordionViewWithSections(const std::vector<FenwoAccordionSection>& sections,
                                      const std::shared_ptr<FenwoAccordionSectionStyle>& style, double height);
    void accordionFrameChanged();
    void showUnknownError() const;

    Size szWin;
    std::optional<std::int64_t> studentEntityId;
    std::string studentLogin;
    Point backgroundPosition;
    Size backgroundContentSize;
    bool hideChangeStudentControl = false;
    std::optional<double> scrollAreaBottom;
    float multiplicationFactor = TabletMultiplicationFactor;
    std::shared_ptr<ReportBuilder> reportBuilder;
    std::shared_ptr<OverlayScrollView> scrollView;
    std::weak_ptr<FenwoAccordionView> accordion;
    std::uint64_t accordionObserver = 0;
    Size referenceHeaderSize;
    Size referenceSkillNameSize;
    Size referenceAccuracySize;
};

} // namespace quorvane
