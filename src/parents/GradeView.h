#pragma once
// The grade selector: a segmented control of the five grades ("Grade 1" to
// "Grade 5", or "Year 2" to "Year 6" in the London time zone), with a leading
// "Unknown" for a learner without a grade, put into a given overlay view
// while the node is on screen. Choosing a grade posts "studentGradeChanged"
// with its entityId. The screen showing it owns the node.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/names/EventNames.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayView.h"
#include "platform/app/SegmentedControl.h"
#include "platform/engine/Node.h"

namespace quorvane {

class Grade;

class GradeView : public Node {
public:
    static constexpr const char* StudentGradeChangedNotification = kStudentGradeChangedNotification;
    // The notification object's key of the grade's entityId (as decimal text).
    static constexpr const char* GradeKey = "grade";
    static constexpr int FirstGrade = 1;
    static constexpr int GradeCount = 5;
    static constexpr const char* UnknownTitle = "Unknown";
    static constexpr const char* GradeTitlePrefix = "Grade ";
    static constexpr const char* YearTitlePrefix = "Year ";

    static constexpr double WidthShare = 3.0 * 0.25;
    static constexpr double HeightDivisor = 12.0;
    static constexpr double FontSize = 20.0;
    static constexpr double TabletCornerRadius = 10.0;
    static constexpr double PhoneCornerRadius = 5.0;
    static constexpr double BorderWidth = 2.75;
    static constexpr Color BackgroundColor{0.1, 0.4, 0.8, 1.0};
    // The chosen grade: a darker box in the art's navy ink, under white words
    // (7.4:1; the light blue box it had left them at 3.8:1), with the light
    // blue stripe under it.
    static constexpr Color SelectionIndicatorColor{0.5, 0.8, 1.0, 1.0};
    static constexpr Color SelectionBoxColor = Color::fromBytes(0x1d, 0x2a, 0x44);

    // The grade's entityId, or none for a learner without a grade.
    static std::shared_ptr<GradeView> create(std::shared_ptr<OverlayView> parentView, const Point& offset,
                                             std::optional<int> gradeEntityId);
    static std::shared_ptr<GradeView> create(std::shared_ptr<OverlayView> parentView, const Point& offset,
                                             const std::shared_ptr<Grade>& grade);

    // The segment titles, "Unknown" first when asked for.
    static std::vector<std::string> titles(bool withUnknown);

    // Builds the control and adds it to the parent view.
    void onEnter() override;
    // Takes the control off the parent view.
    void onExit() override;

    // The control's height (a twelfth of the view).
    double getHeight() const;
    const std::shared_ptr<SegmentedControl>& getGradeButtons() const { return gradeButtons; }
    void setGradeButtons(std::shared_ptr<SegmentedControl> control) { gradeButtons = std::move(control); }
    int getInitialSelectedIndex() const { return initialSelectedIndex; }
    bool getShouldAddUnknown() const { return shouldAddUnknown; }

    // The control's value-changed action: a bleep, then the grade posted.
    void segmentedControlChangedValue(SegmentedControl& control);

private:
    Size szWin;
    std::shared_ptr<OverlayView> parentUIView;
    Point viewOffset;
    int initialSelectedIndex = 0;
    bool shouldAddUnknown = true;
    std::shared_ptr<SegmentedControl> gradeButtons;
    std::shared_ptr<OverlayControlHost> host;
};

} // namespace quorvane
