/*
 * Builds the pre-game summary over the paused board. The left column lists each learner domain
 * with a switch and its merged skill names; the right column lists result-type switches, then
 * Customise and Start. The panel starts shrunk and transparent. animateIn grows it from the
 * board's settings icon and disables the board's settings and pause buttons. Start shrinks it
 * back, and reStartGame either restarts the level, when shouldRestart is set, or resumes the
 * director. Any switch change or Customise sets shouldRestart.
 */
#include "parents/SkillSummaryFilterView.h"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "board/VortleScene.h"
#include "data/model/Domain.h"
#include "data/model/ResultType.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentResultType.h"
#include "data/settings/Session.h"
#include "equations/StudentSkillSummaryReports.h"
#include "parents/MergedSkillNameBuilder.h"
#include "parents/SkillFilterStudentView.h"
#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayButton.h"
#include "platform/app/OverlayImageView.h"
#include "platform/app/SwitchControl.h"
#include "platform/app/TextView.h"
#include "platform/engine/Button.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {
// Margins scale against a 768-point reference height: 120 points become 120*h/768, which is 120 on
// a 768-high window.
constexpr double kSummaryReferenceHeight = 768.0;
constexpr double kSummaryPanelMargins = 120.0;
constexpr double kFiftieths = 50.0;
// The right column starts at 55% of the width: 563.2 on a 1024-wide window.
constexpr double kRightColumnShare = 1.1 * 0.5;
constexpr double kFontFactor = 1.2;
} // namespace

SkillSummaryFilterView::SkillSummaryFilterView(std::optional<std::int64_t> studentId, std::string login,
                                               const Point& backgroundPosition, const Size& backgroundContentSize,
                                               bool hideChangeStudentControl, bool restartGame)
    : BaseSkillView(studentId, std::move(login), backgroundPosition, backgroundContentSize, hideChangeStudentControl),
      shouldRestart(restartGame)
{
    spdlog::warn(InitializedLog);
}

std::shared_ptr<SkillSummaryFilterView> SkillSummaryFilterView::create(std::optional<std::int64_t> studentId,
                                                                       const std::string& login,
                                                                       const Point& backgroundPosition,
                                                                       const Size& backgroundContentSize,
                                                                       bool hideChangeStudentControl, bool restartGame)
{
    return std::shared_ptr<SkillSummaryFilterView>(new SkillSummaryFilterView(
        studentId, login, backgroundPosition, backgroundContentSize, hideChangeStudentControl, restartGame));
}

std::size_t SkillSummaryFilterView::skillLineLimit()
{
    // Caps how many merged skill lines each domain shows; extra lines are dropped.
    return isIpad() ? TabletSkillLines : PhoneSkillLines;
}

void SkillSummaryFilterView::onEnter()
{
    BaseSkillView::onEnter();
    // The content is built after the base onEnter, on every enter.
    initialize();
}

void SkillSummaryFilterView::onExit()
{
    cleanupScrollView();
    BaseSkillView::onExit();
}

void SkillSummaryFilterView::initialize()
{
    // Resetting first keeps a later enter from reusing reports built on an earlier one.
    resetReportBuilder();
    addSkillView();
    // Unseen until it grows out of the settings button.
    if (const auto& view = getScrollView()) {
        // Stays hidden until animateIn sets scale 1 and alpha 1.
        view->setTransformScale(HiddenScale);
        view->setAlpha(0.0);
    }
}

double SkillSummaryFilterView::getYOffset() const
{
    constexpr double kTabletDivisor = 10.0;
    constexpr double kPhoneDivisor = 20.0;
    // On a 768-high window this is 76.8 on a tablet and 38.4 on a phone.
    return getWinSize().height / (isIpad() ? kTabletDivisor : kPhoneDivisor);
}

int SkillSummaryFilterView::getFontSize() const
{
    return static_cast<int>(FontUtil::candyFontSize() * kFontFactor);
}

// Builds the one accordion section's panel and returns its height. Both columns count their
// content in skill-row units, and the taller column decides the height.
double SkillSummaryFilterView::getViewHeightFor(const Student&, std::vector<FenwoAccordionSection>& sections)
{
    constexpr double kNameXDivisor = 10.0;
    constexpr double kModesXDivisor = 15.0;
    constexpr double kTwentieths = 20.0;
    constexpr double kRowsMargin = 1.5;
    constexpr double kFaceDivisor = 15.0;
    constexpr double kFaceMargin = 35.0;
    constexpr double kPadding = 10.0;
    const Size win = getWinSize();
    const double refH = rowHeight();
    const auto loggedIn = Session::getSharedInstance().getLoggedInStudentId();
    const auto student = loggedIn ? Student::findByEntityId(*loggedIn) : nullptr;
    // The left column sits one fiftieth of the width in: 20.48 on a 1024-wide window.
    const double left = win.width / kFiftieths;
    const double right = win.width * kRightColumnShare;

    auto panel = OverlayView::create();
    std::string title = SkillsForFormat;
    title.replace(title.find("%@"), 2, student ? student->firstname().value_or("") : "");
    // Both headers sit at -refH, one row above where the columns start.
    panel->addSubview(getHeader(-refH, title, left + win.width / kNameXDivisor));
    panel->addSubview(getHeader(-refH, ModesHeader, right + win.width / kModesXDivisor));

    // Both columns start two rows down; each helper advances its y by reference.
    double leftY = 2.0 * refH;
    double rightY = 2.0 * refH;
    double leftUnits = 0.0;
    double rightUnits = 0.0;
    if (loggedIn) {
        const std::weak_ptr<SkillSummaryFilterView> weak = weakAs<SkillSummaryFilterView>();
        for (const auto& row : StudentDomain::findByStudentId(*loggedIn)) {
            const auto domain = row->domain();
            const bool hasSkills = !StudentSkillSummaryReports::enabledSkillsFor(*row).empty();
            panel->addSubview(getToggleViewWithLabel(
                domain ? domain->name().value_or("") : "", row->entityId().value_or(0) + DomainTagOffset, left, leftY,
                switchBeforeText(),
                [weak](OverlayControlHost& changed) {
                    if (auto self = weak.lock()) {
                        self->domainSwitchChanged(changed);
                    }
                },
                row->isEnabled().value_or(false), hasSkills, false, win.width / 15.0, win.width / 1.8));
            // Each domain adds its shown lines plus 1.5, because the helper's extra 0.25 is taken
            // back here: 3 lines add 4.5 units.
            leftUnits += addSkillNamesTo(*panel, *row, leftY, left) - 0.25 + kRowsMargin;
        }
        // Modes exist only with a learner; addModes moves rightY below them, and the buttons are
        // placed there.
        rightUnits = addModes(*panel, rightY, *loggedIn, right);
    }
    addButtons(rightY, left, right, *panel);
    // The buttons' height below the modes, in skill rows.
    rightUnits += 1.5 * (win.width / StartSizeDivisor) / (refH * getSkillMultiplicationFactor());
    const double units = std::max(leftUnits, rightUnits);
    // The height is (units + 1.5) rows, plus two header rows, three twentieths of the window and
    // 10 points, but never less than h/15 + 35.
    const double height = std::max((units + kRowsMargin) * refH * getSkillMultiplicationFactor() + 2.0 * refH
                                       + 3.0 * win.height / kTwentieths + kPadding,
                                   win.height / kFaceDivisor + kFaceMargin);
    // The panel starts one twentieth down and is the window width less the scaled margin: on
    // 1024x768 that is y 38.4, width 904.
    panel->setFrame(Rect{0.0, win.height / kTwentieths,
                         win.width - kSummaryPanelMargins * win.height / kSummaryReferenceHeight, height});
    panel->setUserInteractionEnabled(true);
    sections.emplace_back(SectionTitle, nullptr, getGradientFor(3), std::vector<std::shared_ptr<OverlayView>>{panel});
    return height;
}

double SkillSummaryFilterView::switchBeforeText() const
{
    constexpr double kTabletDivisor = 20.0;
    constexpr double kPhoneDivisor = 13.0;
    // A negative offset: -51.2 on a 1024-wide tablet and about -78.77 on a phone.
    return -getWinSize().width / (isIpad() ? kTabletDivisor : kPhoneDivisor);
}

double SkillSummaryFilterView::addModes(OverlayView& panel, double& y, std::int32_t studentId, double x)
{
    constexpr double kTextDivisor = 15.0;
    constexpr double kPanelEnd = 0.95;
    const Size win = getWinSize();
    // Mode text fills the space from the column up to 95% of the width, less the margin and the
    // text's x: on 1024x768 with x 563.2, the width is about 221.33.
    const double textX = win.width / kTextDivisor;
    const double width =
        win.width * kPanelEnd - kSummaryPanelMargins * win.height / kSummaryReferenceHeight - x - textX;
    const auto rows = StudentResultType::findByStudentId(studentId);
    const std::weak_ptr<SkillSummaryFilterView> weak = weakAs<SkillSummaryFilterView>();
    for (const auto& row : rows) {
        const auto type = row->resultType();
        auto mode = getToggleViewWithLabel(
            type ? type->name().value_or("") : "", row->entityId().value_or(0) + ResultTypeTagOffset, x, y,
            switchBeforeText(),
            [weak](OverlayControlHost& changed) {
                if (auto self = weak.lock()) {
                    self->resultTypeSwitchChanged(changed);
                }
            },
            row->isEnabled().value_or(false), true, true, textX, width);
        // In the skill names' size: two lines of a long mode name fit its row.
        for (const auto& part : mode->getSubviews()) {
            // Only parts that host a TextView get the thin font; switches keep theirs.
            const auto host = std::dynamic_pointer_cast<OverlayControlHost>(part);
            if (const auto text = host ? host->getControlAs<TextView>() : nullptr) {
                text->setFont(ThinFont, getFontSize());
            }
        }
        panel.addSubview(mode);
        // Each mode advances the column by one topic-scaled row.
        y += rowHeight() * getTopicMultiplicationFactor();
    }
    // The units come from ResultTypeRowShare per row, not from how far y moved; with no rows this
    // returns zero.
    return ResultTypeRowShare * static_cast<double>(rows.size());
}

std::shared_ptr<OverlayView> SkillSummaryFilterView::getHeader(double y, const std::string& label, double x) const
{
    constexpr double kWidthDivisor = 2.5;
    constexpr double kTextDivisor = 3.0;
    const Size win = getWinSize();
    const double refH = rowHeight();
    const double mf = getMultiplicationFactor();
    auto header = OverlayView::create(Rect{x, y, win.width / kWidthDivisor, refH * mf});
    // The text box is two rows taller than the header frame and a third of the width, narrower
    // than the frame's 2.5 divisor.
    const Size size{win.width / kTextDivisor, refH * (mf + 2.0)};
    auto text = TextView::create(size, label);
    text->setTextColor(Color::black());
    text->setTextAlignment(TextAlignment::Left);
    text->setFont(HeaderFont, FontUtil::mediumFontSize());
    auto host = OverlayControlHost::create(text, Rect{Point{0.0, 0.0}, size});
    // The header takes no touches.
    host->setUserInteractionEnabled(false);
    header->addSubview(host);
    return header;
}

double SkillSummaryFilterView::addSkillNamesTo(OverlayView& panel, const StudentDomain& domain, double& y, double x)
{
    const double refH = rowHeight();
    // A topic-scaled gap comes before and after the names.
    y += refH * getTopicMultiplicationFactor();
    const auto lines = MergedSkillNameBuilder().getFormattedNamesFor(domain, builderSizes());
    // With 10 lines and a cap of 6, only the first 6 are added.
    const std::size_t shown = std::min(lines.size(), skillLineLimit());
    for (std::size_t i = 0; i < shown; ++i) {
        panel.addSubview(getSkillNamesView(lines[i], y, x));
        y += refH * getSkillMultiplicationFactor();
    }
    y += refH * getTopicMultiplicationFactor();
    // The extra 0.25 is taken back by the caller's -0.25.
    return static_cast<double>(shown) + 0.25;
}

std::shared_ptr<OverlayView> SkillSummaryFilterView::getSkillNamesView(const ReportDetailData& row, double y,
                                                                       double x) const
{
    constexpr double kWidthDivisor = 1.4;
    constexpr double kTextXDivisor = 20.0;
    constexpr double kTextWidthDivisor = 1.8;
    const Size win = getWinSize();
    auto line =
        OverlayView::create(Rect{x / 3.0, y, win.width / kWidthDivisor, rowHeight() * getMultiplicationFactor()});
    line->addSubview(
        getLabel(row.label, win.width / kTextXDivisor, getFontSize(), true, win.width / kTextWidthDivisor));
    line->setUserInteractionEnabled(false);
    return line;
}

void SkillSummaryFilterView::addButtons(double y, double nearX, double farX, OverlayView& panel)
{
    constexpr double kCustomiseWidthDivisor = 6.0;
    constexpr double kTabletHeightDivisor = 15.0;
    constexpr double kPhoneHeightDivisor = 10.0;
    const Size win = getWinSize();
    const std::weak_ptr<SkillSummaryFilterView> weak = weakAs<SkillSummaryFilterView>();
    const double startSize = win.width / StartSizeDivisor;
    // Customise sits at the right column, half a Start size below y. Start follows after a gap
    // equal to the left margin and is centred vertically on Customise.
    const Rect customiseFrame{farX, y + startSize / 2.0, win.width / kCustomiseWidthDivisor,
                              win.height / (isIpad() ? kTabletHeightDivisor : kPhoneHeightDivisor)};
    auto customise = makeButton(customiseFrame, CustomiseImage, CustomiseTitle, CustomiseFontSize, CustomiseName);
    // Captures a weak reference, so the button does not keep the summary alive.
    customise->setAction([weak](OverlayButton&) {
        if (auto self = weak.lock()) {
            self->customizeSkills();
        }
    });
    panel.addSubview(customise);
    auto start = makeButton(Rect{farX + customiseFrame.size.width + nearX,
                                 customiseFrame.origin.y + customiseFrame.size.height / 2.0 - startSize / 2.0,
                                 startSize, startSize},
                            StartImage, StartTitle, StartFontSize, StartName);
    start->setAction([weak](OverlayButton&) {
        if (auto self = weak.lock()) {
            self->startGame();
        }
    });
    panel.addSubview(start);
}

std::shared_ptr<OverlayButton> SkillSummaryFilterView::makeButton(const Rect& frame, const char* image,
                                                                  const char* title, float fontSize,
                                                                  const char* name) const
{
    auto button = OverlayButton::create(frame);
    button->setName(name);
    auto picture = OverlayImageView::create(image, Rect{Point{0.0, 0.0}, frame.size});
    // The picture and the label take no touches, so taps land on the button.
    picture->setUserInteractionEnabled(false);
    button->addSubview(picture);
    // White letters outlined in black, readable on any button colour.
    auto label = Label::create(title, ButtonFont, FontUtil::equivalentFontSizeForDevice(fontSize));
    label->setColor(Color::white());
    label->setOutlineColor(Color::black());
    label->setOutlineWidth(TitleStrokeWidth);
    const Size text = label->getContentSize();
    auto host = OverlayControlHost::create(
        label,
        Rect{(frame.size.width - text.width) / 2.0, (frame.size.height - text.height) / 2.0, text.width, text.height});
    host->setUserInteractionEnabled(false);
    button->addSubview(host);
    return button;
}

std::shared_ptr<IconWithText> SkillSummaryFilterView::getSettingsButton() const
{
    Node* scene = getParent();
    // Finds the board as the parent's child with BoardTag, then its settings button; a missing
    // link anywhere gives null.
    const auto board = scene ? scene->getChildByTag(BoardTag) : nullptr;
    return board ? std::dynamic_pointer_cast<IconWithText>(board->getChildByTag(SettingsButtonTag)) : nullptr;
}

void SkillSummaryFilterView::setBoardButtonsEnabled(bool enabled)
{
    if (const auto button = getSettingsButton()) {
        button->setEnabled(enabled);
    }
    Node* scene = getParent();
    const auto board = scene ? scene->getChildByTag(BoardTag) : nullptr;
    // The pause button is looked up on the same board; if it is missing or not a Button, nothing
    // changes.
    if (const auto pause = board ? std::dynamic_pointer_cast<Button>(board->getChildByTag(PauseButtonTag)) : nullptr) {
        pause->setEnabled(enabled);
    }
}

Point SkillSummaryFilterView::settingsIconPoint() const
{
    const Size win = getWinSize();
    const auto button = getSettingsButton();
    const auto& icon = button ? button->getIconSprite() : nullptr;
    if (!icon) {
        // Without a settings icon, the zoom starts and ends at the window centre.
        return Point{win.width / 2.0, win.height / 2.0};
    }
    const Point world = button->convertToWorldSpace(icon->getPosition());
    // Converted from engine coordinates, because the scroll view is placed in overlay coordinates.
    return QuorvaneCocosUtil::getSharedInstance().fromCocosToUIViewCoordinates(world);
}

void SkillSummaryFilterView::animateIn(bool withNewBackdrop)
{
    const auto view = getScrollView();
    if (!view) {
        return;
    }
    const Size win = getWinSize();
    // Covered by the summary, the board's settings and pause buttons take
    // no taps until the game goes on.
    setBoardButtonsEnabled(false);
    // Starts at the settings icon, then the animation moves it to the middle.
    view->setCenter(settingsIconPoint());
    auto backdrop = getChildByTag(BackdropTag);
    // With a new backdrop, any old one is dropped and a fresh frosted sprite starts at opacity 0;
    // otherwise the backdrop moved in from the previous screen is used.
    if (withNewBackdrop) {
        removeChildByTag(BackdropTag, true);
        backdrop = QuorvaneCocosUtil::getSharedInstance().getFrostedBackgroundSprite();
        if (backdrop) {
            backdrop->setPosition(Point{win.width / 2.0, win.height / 2.0});
            backdrop->setOpacity(0.0);
            addChild(backdrop, BackdropZ, BackdropTag);
        }
    }
    const Point middle{win.width / 2.0, win.height / 2.0};
    // The animation lasts ZoomInSeconds only with a new backdrop; otherwise the duration is 0 and
    // the view jumps into place.
    OverlayAnimation::animate(withNewBackdrop ? ZoomInSeconds : 0.0, 0.0, OverlayAnimation::Curve::Spring,
                              [view, backdrop, middle] {
                                  view->setTransformScale(1.0);
                                  view->setCenter(middle);
                                  view->setAlpha(1.0);
                                  // An engine node: it shows at once.
                                  if (backdrop) {
                                      backdrop->setOpacity(1.0);
                                  }
                              });
}

void SkillSummaryFilterView::startGame()
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    animateOut();
}

void SkillSummaryFilterView::animateOut()
{
    // The backdrop goes at once, before the zoom-out starts.
    removeChildByTag(BackdropTag, true);
    const auto view = getScrollView();
    if (!view) {
        // With no scroll view there is nothing to animate, so the game goes on directly.
        reStartGame();
        return;
    }
    const Point icon = settingsIconPoint();
    const std::weak_ptr<SkillSummaryFilterView> weak = weakAs<SkillSummaryFilterView>();
    OverlayAnimation::animate(
        ZoomOutSeconds, 0.0, OverlayAnimation::Curve::Linear,
        [view, icon] {
            view->setTransformScale(HiddenScale);
            view->setCenter(icon);
            view->setAlpha(0.0);
        },
        [weak](bool) {
            // If the view is already gone when the animation ends, nothing happens.
            if (auto self = weak.lock()) {
                self->reStartGame();
            }
        });
}

void SkillSummaryFilterView::reStartGame()
{
    // Kept alive until the board has been told.
    const auto self = sharedAs<SkillSummaryFilterView>();
    Node* scene = getParent();
    // Looked up before removal, because getParent answers null afterwards.
    const auto board = scene ? std::dynamic_pointer_cast<VortleScene>(scene->getChildByTag(BoardTag)) : nullptr;
    // Re-enabled before removal, while the board can still be reached.
    setBoardButtonsEnabled(true);
    removeFromParentAndCleanup(true);
    // Restarts only when asked and the board is a VortleScene; otherwise the paused director
    // resumes.
    if (shouldRestart && board) {
        spdlog::info("The skill summary restarts the level");
        board->restartGameWithInstructions(false);
        return;
    }
    Director::getSharedInstance().resume();
}

void SkillSummaryFilterView::customizeSkills()
{
    shouldRestart = true;
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    Node* scene = getParent();
    if (!scene) {
        return;
    }
    // Keeps this view alive past removeFromParentAndCleanup.
    const auto self = sharedAs<SkillSummaryFilterView>();
    auto skills = SkillFilterStudentView::create();
    scene->addChild(skills, SummaryZ);
    // The backdrop passes to the skills screen, whose back button hands it on to the next summary.
    QuorvaneCocosUtil::getSharedInstance().moveChildFrom(*this, *skills, BackdropTag, BackdropZ);
    removeFromParentAndCleanup(true);
}

void SkillSummaryFilterView::domainSwitchChanged(OverlayControlHost& switchHost)
{
    shouldRestart = true;
    const auto control = switchHost.getControlAs<SwitchControl>();
    if (control) {
        // Subtracting the offset gives the StudentDomain's entityId; nothing is saved when the
        // host holds no SwitchControl.
        StudentDomain::updateIsEnabledFor(static_cast<std::int32_t>(switchHost.getTag() - DomainTagOffset),
                                          control->isOn());
    }
}

void SkillSummaryFilterView::resultTypeSwitchChanged(OverlayControlHost& switchHost)
{
    // Any mode change also makes Start restart the level.
    shouldRestart = true;
    BaseSkillView::resultTypeSwitchChanged(switchHost);
}

} // namespace quorvane
