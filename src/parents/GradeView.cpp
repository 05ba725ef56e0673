/*
 * Turns an optional grade entityId into a segmented control's titles and starting selection,
 * builds the control when the node enters and removes it when the node exits. A known grade (1 to
 * 5) maps to segment index id − 1 with no Unknown segment; any other id, or none, adds Unknown
 * first and selects it. A tap plays a bleep and posts the chosen grade as decimal text under
 * GradeKey.
 */
#include "parents/GradeView.h"

#include "data/model/Grade.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Director.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"

namespace quorvane {

std::shared_ptr<GradeView> GradeView::create(std::shared_ptr<OverlayView> parentView, const Point& offset,
                                             std::optional<int> gradeEntityId)
{
    auto view = std::make_shared<GradeView>();
    view->szWin = Director::getSharedInstance().getWinSize();
    view->parentUIView = std::move(parentView);
    view->viewOffset = offset;
    // A grade outside the list shows as "Unknown" rather than as no segment.
    const bool known = gradeEntityId && *gradeEntityId >= FirstGrade && *gradeEntityId < FirstGrade + GradeCount;
    view->shouldAddUnknown = !known;
    view->initialSelectedIndex = known ? *gradeEntityId - FirstGrade : 0;
    return view;
}

std::shared_ptr<GradeView> GradeView::create(std::shared_ptr<OverlayView> parentView, const Point& offset,
                                             const std::shared_ptr<Grade>& grade)
{
    std::optional<int> id;
    // A null grade yields no id, and so the Unknown segment.
    if (grade) {
        id = grade->entityId();
    }
    return create(std::move(parentView), offset, id);
}

std::vector<std::string> GradeView::titles(bool withUnknown)
{
    std::vector<std::string> result;
    if (withUnknown) {
        result.emplace_back(UnknownTitle);
    }
    // With isGB the five titles read Year 2 to Year 6; otherwise they read Grade 1 to Grade 5.
    const bool years = QuorvaneUtil::getSharedInstance().isGB();
    for (int grade = FirstGrade; grade < FirstGrade + GradeCount; ++grade) {
        // School years in England run one ahead of grades.
        result.push_back(years ? YearTitlePrefix + std::to_string(grade + 1)
                               : GradeTitlePrefix + std::to_string(grade));
    }
    return result;
}

void GradeView::onEnter()
{
    Node::onEnter();
    // For example, a 1024×768 window gives a control 768 wide and 64 tall.
    const Size size{szWin.width * WidthShare, szWin.height / HeightDivisor};
    auto control = SegmentedControl::create(titles(shouldAddUnknown), size);
    control->setBackgroundColor(BackgroundColor);
    control->setTitleFont(FontUtil::LatoFont, FontUtil::equivalentFontSizeForDevice(static_cast<float>(FontSize)));
    control->setTitleColor(Color::white());
    control->setSelectionIndicatorColor(SelectionIndicatorColor);
    control->setSelectionBoxColor(SelectionBoxColor);
    control->setCornerRadius(QuorvaneUtil::getSharedInstance().isIpad() ? TabletCornerRadius : PhoneCornerRadius);
    control->setBorderColor(BackgroundColor);
    control->setBorderWidth(BorderWidth);
    control->setSelectedSegmentIndex(SegmentedControl::kNoSegment);
    control->setSelectedSegmentIndex(initialSelectedIndex);
    const std::weak_ptr<GradeView> weak = weakAs<GradeView>();
    // The weak capture keeps the control's handler from holding the node alive.
    control->setValueChangedHandler([weak](SegmentedControl& changed) {
        if (auto self = weak.lock()) {
            self->segmentedControlChangedValue(changed);
        }
    });
    gradeButtons = control;
    host = OverlayControlHost::create(control, Rect{viewOffset, size});
    // Without a parent view the host is built but not shown, and getHeight still reports its
    // height.
    if (parentUIView) {
        parentUIView->addSubview(host);
    }
}

void GradeView::onExit()
{
    // host is checked first, so an onExit before any onEnter skips the removal.
    if (host) {
        host->removeFromSuperview();
        host.reset();
    }
    gradeButtons.reset();
    Node::onExit();
}

double GradeView::getHeight() const
{
    return host ? host->getFrame().size.height : 0.0;
}

void GradeView::segmentedControlChangedValue(SegmentedControl& control)
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    const int index = control.getSelectedSegmentIndex();
    // The bleep plays even when nothing or Unknown is chosen, and in those cases nothing is
    // posted. With Unknown at index 0 the index is the grade itself (index 1 gives grade 1);
    // without it, index 0 gives grade 1.
    if (index == SegmentedControl::kNoSegment || (shouldAddUnknown && index == 0)) {
        return;
    }
    const int grade = shouldAddUnknown ? index : index + FirstGrade;
    NotificationCenter::defaultCenter().postNotification(StudentGradeChangedNotification,
                                                         NotificationObject{{GradeKey, std::to_string(grade)}});
}

} // namespace quorvane
