/*
 * Builds the child's skill screen. The back button sits top-left, with an empty tab strip beside
 * it. Back builds a fresh summary set to restart the level and hands it this screen's frosted
 * backdrop. The summary then zooms in at once, and this screen removes itself.
 */
#include "parents/SkillFilterStudentView.h"

#include "data/settings/Session.h"
#include "parents/SkillSummaryFilterView.h"
#include "parents/TabbedPanel.h"
#include "parents/TabbedPanelDetail.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

std::shared_ptr<SkillFilterStudentView> SkillFilterStudentView::create()
{
    return std::make_shared<SkillFilterStudentView>();
}

Point SkillFilterStudentView::addButton()
{
    constexpr double kXDivisor = 12.0;
    constexpr double kTopDivisor = 15.0;
    constexpr double kStripDivisor = 20.0;
    constexpr float kStrokeWeight = 1.0f;
    const Size win = getWinSize();
    // The button has no text, only the back icon, at (w/12, h - h/15): (85.33, 716.8) on 1024x768.
    auto button = IconWithText::create(
        "", BackFont, static_cast<int>(FontUtil::equivalentFontSizeForDevice(BackFontSize)),
        Point{win.width / kXDivisor, win.height - win.height / kTopDivisor}, static_cast<int>(BackButtonTag),
        Color::white(), Color::black(), kStrokeWeight, BackIcon, BackIconPath);
    // The touch handler captures a weak reference, so the button does not keep a removed screen
    // alive; only state 1 calls onBack.
    const auto weak = weakSelf<SkillFilterStudentView>();
    button->setTouchSelectorTarget(sharedAs<SkillFilterStudentView>());
    button->setTouchToggleSelector([weak](const std::any&, int state) {
        auto self = weak.lock();
        if (self && state == 1) {
            self->onBack();
        }
    });
    const Point at = button->getPosition();
    // An empty strip under the button, as the grown-ups' pages have.
    auto strip = TabbedPanel::create(
        TabbedPanelDetail{{}, Point{at.x + button->getContentSize().width * 0.5, at.y - win.height / kStripDivisor}});
    strip->setPosition(Point{0.0, 0.0});
    addChild(strip, TabStripZ);
    addChild(button, BackButtonZ, BackButtonTag);
    const auto& icon = button->getIconSprite();
    // When there is an icon, its world position is returned so the base class aligns the title
    // with the icon; otherwise the button's position is returned.
    return icon ? button->convertToWorldSpace(icon->getPosition()) : at;
}

void SkillFilterStudentView::onBack()
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    // Without a parent there is no scene to hold the summary, so the tap does nothing beyond the
    // bleep.
    Node* scene = getParent();
    if (!scene) {
        return;
    }
    // Keeps this view alive until the function returns, past removeFromParentAndCleanup at the
    // end.
    const auto self = sharedAs<SkillFilterStudentView>();
    const Session& session = Session::getSharedInstance();
    const auto id = session.getLoggedInStudentId();
    // The 32-bit session id is widened to the summary's 64-bit optional; the last argument, true,
    // makes Start restart the level.
    auto summary = SkillSummaryFilterView::create(id ? std::optional<std::int64_t>(*id) : std::nullopt,
                                                  session.getLoggedInStudentLogin().value_or(""), Point{0.0, 0.0},
                                                  getWinSize(), false, true);
    scene->addChild(summary, SkillSummaryFilterView::SummaryZ, SkillSummaryFilterView::SummaryTag);
    // The backdrop is moved rather than rebuilt, so animateIn(false) reuses it and the summary
    // appears in zero seconds.
    QuorvaneCocosUtil::getSharedInstance().moveChildFrom(*this, *summary, SkillSummaryFilterView::BackdropTag,
                                                         SkillSummaryFilterView::BackdropZ);
    summary->animateIn(false);
    removeFromParentAndCleanup(true);
}

} // namespace quorvane
