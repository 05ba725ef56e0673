/*
 * Base for the parents' per-learner skill views. It sizes itself to the window, draws the report
 * heading with a learner-name button that opens the chooser, and builds an accordion of report
 * sections inside a scroll view on the shared overlay window. addSkillViewWithStyle looks the
 * learner up, tears down any earlier scroll view, measures reference sizes and asks
 * getViewHeightFor for the sections and their height. A frame observer keeps the scroll content as
 * tall as the accordion; cleanupScrollView removes observer and views on exit and destruction. Row
 * helpers make labels and switches whose changes write StudentResultType rows and dim the row.
 */
#include "parents/BaseSkillView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/accounts/StudentFacade.h"
#include "data/model/ResultType.h"
#include "data/model/Student.h"
#include "data/model/StudentResultType.h"
#include "data/util/QuorvaneUtil.h"
#include "menus/SelectUserDelegate.h"
#include "menus/SelectUserLayer.h"
#include "parents/DetailReportBuilder.h"
#include "parents/FenwoAccordionView.h"
#include "parents/SummaryReportBuilder.h"
#include "platform/app/AlertView.h"
#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/SwitchControl.h"
#include "platform/app/TextView.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Utf8.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/startup/EventTracker.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {

// Hue, saturation and brightness (each 0 to 1) as an opaque colour.
Color fromHsb(double hue, double saturation, double brightness)
{
    // Six-sector HSB to RGB: h in [0, 6) picks the sector and f is the position inside it; p, q
    // and t are the fixed, falling and rising channels. E.g. hue 0.5, saturation 1, brightness 1
    // gives h 3, sector 3, f 0, so p 0, q 1 and the colour (0, 1, 1).
    const double h = std::fmod(hue, 1.0) * 6.0;
    const int sector = static_cast<int>(std::floor(h));
    const double f = h - sector;
    const double p = brightness * (1.0 - saturation);
    const double q = brightness * (1.0 - saturation * f);
    const double t = brightness * (1.0 - saturation * (1.0 - f));
    switch (sector % 6) {
    case 0:
        return Color{brightness, t, p, 1.0};
    case 1:
        return Color{q, brightness, p, 1.0};
    case 2:
        return Color{p, brightness, t, 1.0};
    case 3:
        return Color{p, q, brightness, 1.0};
    case 4:
        return Color{t, p, brightness, 1.0};
    default:
        return Color{brightness, p, q, 1.0};
    }
}

struct Hsb {
    double hue;
    double saturation;
    double brightness;
};
constexpr Hsb kDoingWellColor{0.46666667, 0.86, 0.68};
constexpr Hsb kStrugglingColor{0.07777778, 0.68, 1.0};
constexpr Hsb kNotStartedColor{0.56666666, 0.05, 0.85};
// Byte RGB used for any state other than the three report states.
constexpr int kFilterColor[] = {236, 240, 241};

// The first `count` code points of valid UTF-8 text; text that is not UTF-8
// is cut at the last whole sequence before the count is reached.
std::string firstCodePoints(const std::string& text, std::size_t count)
{
    // index only moves past whole decoded sequences, so the cut never splits one; e.g. count 2 on
    // "aé!", where "é" is two bytes, stops at index 3 and returns "aé".
    std::size_t index = 0;
    for (std::size_t taken = 0; taken < count && index < text.size(); ++taken) {
        const Utf8::Decoded decoded = Utf8::decode(text, index);
        if (decoded.status != Utf8::DecodeStatus::Ok) {
            break;
        }
        index += decoded.length;
    }
    return text.substr(0, index);
}

// The length in code points, counting a stray byte as one.
std::size_t codePointCount(const std::string& text)
{
    std::size_t count = 0;
    // A bad byte advances by one and still counts, so the loop always ends; "aé" counts 2 and a
    // lone 0xFF byte counts 1.
    for (std::size_t index = 0; index < text.size(); ++count) {
        const Utf8::Decoded decoded = Utf8::decode(text, index);
        index += decoded.status == Utf8::DecodeStatus::Ok ? decoded.length : 1;
    }
    return count;
}

} // namespace

// The window size is read once here; every later layout in this view uses this copy.
BaseSkillView::BaseSkillView(std::optional<std::int64_t> studentId, std::string login, const Point& backgroundPosition,
                             const Size& backgroundContentSize, bool hideChangeStudentControl)
    : szWin(Director::getSharedInstance().getWinSize()), studentEntityId(studentId), studentLogin(std::move(login)),
      backgroundPosition(backgroundPosition), backgroundContentSize(backgroundContentSize),
      hideChangeStudentControl(hideChangeStudentControl)
{
    // The whole screen: what a picture of the view covers.
    setContentSize(szWin);
}

BaseSkillView::~BaseSkillView()
{
    // Destruction also takes the scroll view off the overlay window, since it hangs from the
    // window's root and not from this node.
    cleanupScrollView();
}

std::string BaseSkillView::getDisplayStudentName(const std::string& name)
{
    // Counted and cut in code points rather than bytes, so a name with accented letters is neither
    // shortened early nor cut inside a letter.
    if (codePointCount(name) >= LongNameLength) {
        return firstCodePoints(name, ShownNameLength);
    }
    return name;
}

Color BaseSkillView::getColorFor(int state)
{
    // By the colour names, 0, 1 and 2 are the doing-well, struggling and not-started states; any
    // other value gets the filter colour.
    switch (state) {
    case 0:
        return fromHsb(kDoingWellColor.hue, kDoingWellColor.saturation, kDoingWellColor.brightness);
    case 1:
        return fromHsb(kStrugglingColor.hue, kStrugglingColor.saturation, kStrugglingColor.brightness);
    case 2:
        return fromHsb(kNotStartedColor.hue, kNotStartedColor.saturation, kNotStartedColor.brightness);
    default:
        return Color::fromBytes(kFilterColor[0], kFilterColor[1], kFilterColor[2]);
    }
}

bool BaseSkillView::isIpad()
{
    return QuorvaneUtil::getSharedInstance().isIpad();
}

// --- lifecycle ---

void BaseSkillView::onEnter()
{
    Node::onEnter();
    // Set on every enter, before any row is built; getLabel and getToggleViewWithLabel size rows
    // with it.
    multiplicationFactor = isIpad() ? TabletMultiplicationFactor : PhoneMultiplicationFactor;
    const auto action = getTrackerAction();
    EventTracker& tracker = EventTracker::defaultTracker();
    // The label is fixed; the action from getTrackerAction doubles as the stage name, which is
    // empty when there is no action.
    tracker.logAnalyticsEventWithCategory(TrackerCategory, action, std::string(TrackerLabel));
    tracker.logMoveToStage(action.value_or(""));
}

void BaseSkillView::onExit()
{
    // The overlay views are not children of this node, so exit removes them itself or they would
    // stay on screen.
    cleanupScrollView();
    Node::onExit();
}

void BaseSkillView::onHideNativeControls()
{
    // The scroll view is copied into the block, so it stays alive for the fade even if cleanup
    // resets the field meanwhile.
    if (auto shown = scrollView) {
        OverlayAnimation::animate(FadeSeconds, [shown] { shown->setAlpha(0.0); });
    }
}

void BaseSkillView::onShowNativeControls()
{
    if (auto shown = scrollView) {
        OverlayAnimation::animate(FadeSeconds, [shown] { shown->setAlpha(1.0); });
    }
}

// --- sizes ---

double BaseSkillView::getViewHeightFor(const Student&, std::vector<FenwoAccordionSection>&)
{
    return 0.0;
}

double BaseSkillView::getYOffset() const
{
    constexpr double kHiddenDivisor = 7.5;
    constexpr double kHeadingShare = 1.2 * 0.25;
    // With the name control hidden the list starts a 7.5th of the height down (102.4 on a 768-high
    // view); otherwise at 0.3 of the height (230.4).
    return hideChangeStudentControl ? szWin.height / kHiddenDivisor : szWin.height * kHeadingShare;
}

int BaseSkillView::getFontSize() const
{
    // The candy font size scaled by the device factor, truncated to a whole size.
    return static_cast<int>((isIpad() ? TabletFontFactor : PhoneFontFactor) * FontUtil::candyFontSize());
}

double BaseSkillView::getSwitchOffset() const
{
    return isIpad() ? TabletSwitchOffset : PhoneSwitchOffset;
}

float BaseSkillView::getTopicMultiplicationFactor() const
{
    return isIpad() ? TabletTopicFactor : PhoneTopicFactor;
}

float BaseSkillView::getSkillMultiplicationFactor() const
{
    return isIpad() ? TabletSkillFactor : PhoneSkillFactor;
}

ReportBuilder::Sizes BaseSkillView::builderSizes() const
{
    // The three reference sizes are only measured by initializeReferenceLabels, so builders should
    // get these after that call.
    return ReportBuilder::Sizes{FontUtil::smallFontSize(), getFontSize(), referenceHeaderSize, referenceSkillNameSize,
                                referenceAccuracySize};
}

void BaseSkillView::initializeReferenceLabels()
{
    const std::string font = FontUtil::headerFont();
    // Each size is the content size of a label with a fixed reference text; the header size reuses
    // the skill-name text at the small font.
    referenceAccuracySize = Label::create(ReferenceAccuracyText, font, getFontSize())->getContentSize();
    referenceSkillNameSize = Label::create(ReferenceSkillNameText, font, getFontSize())->getContentSize();
    referenceHeaderSize = Label::create(ReferenceSkillNameText, font, FontUtil::smallFontSize())->getContentSize();
}

// --- heading ---

std::shared_ptr<Node> BaseSkillView::createReportTypePrefix(const std::string& title)
{
    constexpr double kXDivisor = 10.0;
    constexpr double kRaiseDivisor = 15.0;
    // Replaces any earlier title, so calling again for another report type leaves a single label.
    removeChildByTag(TitleLabelTag, true);
    auto label = Label::create(title, FontUtil::headerFont(), FontUtil::largeFontSize());
    // Dark on the page's light card: white would vanish into it.
    label->setColor(PageTextColor);
    // Centred a tenth in, but never starting left of the card's edge.
    const double cardLeft = backgroundPosition.x - backgroundContentSize.width / 2.0;
    // The label's centre is the larger of a tenth of the width and the card's left edge plus the
    // margin and half the label. E.g. a 1024-wide window, a card centred at 512 and 900 wide (left
    // edge 62), a margin share of 0.02 (20.48) and a 200-wide label give max(102.4, 182.48) =
    // 182.48.
    const double x = std::max(szWin.width / kXDivisor,
                              cardLeft + szWin.width * TitleMarginShare + label->getContentSize().width / 2.0);
    // Y is the card's top edge less a fifteenth of the window width.
    label->setPosition(
        Point{x, backgroundPosition.y + backgroundContentSize.height / 2.0 - szWin.width / kRaiseDivisor});
    addChild(label, 0, TitleLabelTag);
    return label;
}

void BaseSkillView::addStudentNameButton(const std::string& title)
{
    // Returns before createReportTypePrefix, so with the control hidden this draws no title
    // either.
    if (hideChangeStudentControl) {
        return;
    }
    constexpr double kButtonShare = 0.125;
    const auto label = createReportTypePrefix(title);
    std::shared_ptr<Student> student;
    if (studentEntityId) {
        // The id is narrowed to 32 bits for the lookup; no id or no matching learner leaves the
        // button's name empty.
        student = Student::findByEntityId(static_cast<std::int32_t>(*studentEntityId));
    }
    removeChildByTag(StudentButtonTag, true);
    const std::string name = student ? student->firstname().value_or("") : "";
    // An eighth of the window width right of the title's right edge, on the title's line.
    const Point position{label->getPosition().x + label->getContentSize().width * 0.5 + szWin.width * kButtonShare,
                         label->getPosition().y};
    auto button =
        IconWithText::create(getDisplayStudentName(name), StudentButtonFont,
                             static_cast<int>(FontUtil::equivalentFontSizeForDevice(StudentButtonFontSize)), position,
                             static_cast<int>(StudentButtonTag), PageTextColor, Color::white(),
                             static_cast<float>(ButtonStrokeWeight), StudentButtonIcon, StudentButtonIconPath);
    // The icon is scaled to a set fraction of the window height; an icon of zero height is left
    // unscaled, avoiding a division by zero.
    if (const auto& icon = button->getIconSprite(); icon && icon->getContentSize().height > 0.0) {
        const double target = szWin.height / (isIpad() ? TabletButtonIconDivisor : PhoneButtonIconDivisor);
        button->updateIconScale(target / icon->getContentSize().height, ButtonLabelScale);
    }
    button->updateIconOpacity(ButtonIconOpacity, 1.0);
    // The name beside the picture, not over it, so a child can read it.
    if (const auto& text = button->getLabel()) {
        const auto& icon = button->getIconSprite();
        // The label's centre goes half the scaled icon, the gap and half the scaled label right of
        // the button's centre, which puts its left edge exactly one gap past the icon.
        const double iconHalf = icon ? icon->getContentSize().width * icon->getScale() / 2.0 : 0.0;
        button->setLabelOffset(
            Point{iconHalf + ButtonLabelGap + text->getContentSize().width * ButtonLabelScale / 2.0, 0.0});
    }
    const std::weak_ptr<BaseSkillView> weak = weakAs<BaseSkillView>();
    button->setTouchSelectorTarget(sharedAs<BaseSkillView>());
    // The toggle block captures this view weakly, so it adds no hold of its own on it.
    button->setTouchToggleSelector([weak](const std::any&, int state) {
        if (auto self = weak.lock()) {
            self->selectUserPopup(state);
        }
    });
    addChild(button, 1);
}

void BaseSkillView::selectUserPopup(int touchState)
{
    // Only touch states of 1 or more open the chooser.
    if (touchState < 1) {
        return;
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    // The screen holding this view answers the chooser.
    std::weak_ptr<SelectUserDelegate> delegate;
    // A parent that is not a SelectUserDelegate leaves the delegate empty, and the chooser still
    // opens.
    if (auto holder = getParentShared()) {
        delegate = std::dynamic_pointer_cast<SelectUserDelegate>(holder);
    }
    // No learner is hidden and deletion stays at the scene's default.
    Director::getSharedInstance().pushScene(SelectUserLayer::scene(delegate, std::nullopt, ChangeLearnerTitle));
}

// --- report builder ---

void BaseSkillView::toggleReportBuilder()
{
    // Alternates between the summary and detail builders; with no builder yet it starts with the
    // summary.
    if (!reportBuilder || reportBuilder->isDetailed()) {
        reportBuilder = std::make_shared<SummaryReportBuilder>();
    } else {
        reportBuilder = std::make_shared<DetailReportBuilder>();
    }
}

void BaseSkillView::resetReportBuilder()
{
    releaseReportBuilder();
    toggleReportBuilder();
}

// --- overlay views ---

std::shared_ptr<FenwoAccordionSectionStyle> BaseSkillView::getDefaultAccordionSectionStyle()
{
    auto style = std::make_shared<FenwoAccordionSectionStyle>();
    style->headerStyle = FenwoAccordionSectionStyle::HeaderStyleArrowRight;
    style->headerTitleLabelFontSize = SectionStyleFontSize;
    style->headerHeight = SectionStyleHeaderHeight;
    style->stickyHeaders = true;
    return style;
}

void BaseSkillView::addSkillView()
{
    addSkillViewWithStyle(getDefaultAccordionSectionStyle());
}

void BaseSkillView::addSkillViewWithStyle(const std::shared_ptr<FenwoAccordionSectionStyle>& style)
{
    const auto student = StudentFacade::getSharedInstance().fetchStudentByLogin(studentLogin);
    // Without a learner under this login only the alert appears; any earlier scroll view stays as
    // it was, since cleanup comes after this check.
    if (!student) {
        showUnknownError();
        return;
    }
    // The old views go before the reference sizes are measured and the sections built, so the new
    // accordion never sits beside an old one.
    cleanupScrollView();
    initializeReferenceLabels();
    std::vector<FenwoAccordionSection> sections;
    const double height = getViewHeightFor(*student, sections);
    addAccordionViewWithSections(sections, style, height);
}

void BaseSkillView::addAccordionViewWithSections(const std::vector<FenwoAccordionSection>& sections,
                                                 const std::shared_ptr<FenwoAccordionSectionStyle>& style,
                                                 double height)
{
    constexpr double kReferenceHeight = 768.0;
    constexpr double kMargin = 60.0;
    auto stack = FenwoAccordionView::create(sections, style);
    // Margins scale with window height against a 768 reference: on a 1024 by 768 window the stack
    // starts 60 in and is 1024 - 120 = 904 wide.
    stack->setFrame(Rect{szWin.height * kMargin / kReferenceHeight, 0.0,
                         szWin.width - szWin.height * 2.0 * kMargin / kReferenceHeight, height});
    stack->setTag(AccordionTag);
    const auto y0 = static_cast<float>(getYOffset());
    // The scroll area runs from getYOffset down to getScrollAreaBottom, clamped to zero height if
    // the bottom lies above the offset.
    scrollView = OverlayScrollView::create(Rect{0.0, y0, szWin.width, std::max(0.0, getScrollAreaBottom() - y0)});
    scrollView->setScrollEnabled(true);
    // The first content height is the measured one; later changes arrive through the frame
    // observer.
    scrollView->setScrollContentSize(Size{szWin.width, height});
    scrollView->setTag(ScrollViewTag);
    scrollView->addSubview(stack);
    accordion = stack;
    const std::weak_ptr<BaseSkillView> weak = weakAs<BaseSkillView>();
    // The returned token is kept so cleanupScrollView can remove exactly this observer.
    accordionObserver = stack->addFrameObserver([weak](OverlayView&) {
        if (auto self = weak.lock()) {
            self->accordionFrameChanged();
        }
    });
    // Hung from the overlay window's root rather than this node, which is why cleanupScrollView
    // must take it down explicitly.
    OverlayWindow::getSharedInstance().getRootView()->addSubview(scrollView);
}

void BaseSkillView::accordionFrameChanged()
{
    const auto shown = scrollView;
    const auto stack = accordion.lock();
    if (!shown || !stack) {
        return;
    }
    // The width stays the window's; only the accordion's new height is followed. The change is
    // animated over FollowSeconds and the scroll indicators flash when it ends.
    const Size content{szWin.width, stack->getFrame().size.height};
    OverlayAnimation::animate(
        FollowSeconds,
        [shown, content] {
            shown->setScrollContentSize(content);
            shown->layoutIfNeeded();
        },
        [shown](bool) { shown->flashScrollIndicators(); });
}

std::shared_ptr<FenwoAccordionView> BaseSkillView::getAccordion() const
{
    return accordion.lock();
}

void BaseSkillView::cleanupScrollView()
{
    if (!scrollView) {
        return;
    }
    // Stop following the accordion before it goes, so a late resize reaches nothing.
    if (auto stack = accordion.lock()) {
        // Any animation still running on the accordion is stopped as well.
        OverlayAnimation::stopAnimating(*stack);
        stack->removeFrameObserver(accordionObserver);
    }
    accordion.reset();
    // The list is copied first, so removing each subview does not change the list being walked.
    const auto subviews = scrollView->getSubviews();
    for (const auto& subview : subviews) {
        subview->removeFromSuperview();
    }
    scrollView->removeFromSuperview();
    scrollView.reset();
}

void BaseSkillView::showUnknownError() const
{
    AlertView::create(UnknownErrorTitle, UnknownErrorMessage, {OkTitle})->show();
}

// --- row building blocks ---

std::shared_ptr<OverlayControlHost> BaseSkillView::getLabel(const std::string& text, double xOffset, int fontSize,
                                                            bool italics, double labelWidth) const
{
    // The label is one rowHeight taller than the row built in getToggleViewWithLabel, whose height
    // is rowHeight times multiplicationFactor.
    const Size size{labelWidth, rowHeight() * (multiplicationFactor + 1.0)};
    auto view = TextView::create(size, QuorvaneUtil::getSharedInstance().trim(text, LabelLength));
    view->setTextColor(Color::black());
    view->setTextAlignment(TextAlignment::Left);
    view->setFont(italics ? ItalicLabelFont : LabelFont, fontSize);
    auto host = OverlayControlHost::create(view, Rect{Point{xOffset, 0.0}, size});
    // The label takes no touches, leaving them to the row's switch.
    host->setUserInteractionEnabled(false);
    return host;
}

std::shared_ptr<OverlayControlHost> BaseSkillView::getSwitchWithTag(std::int64_t tag, const OverlayView& referenceLabel,
                                                                    double xOffset,
                                                                    std::function<void(OverlayControlHost&)> onChange,
                                                                    bool isOn, bool isEnabled) const
{
    // A disabled switch always shows off, whatever isOn says.
    auto control = SwitchControl::create(isOn && isEnabled);
    control->setEnabled(isEnabled);
    const Rect label = referenceLabel.getFrame();
    auto host = OverlayControlHost::create(control,
                                           Rect{label.origin.x + xOffset, label.origin.y + getSwitchOffset(),
                                                SwitchControl::kNaturalWidth, SwitchControl::kNaturalHeight});
    host->setBackgroundColor(isEnabled ? SwitchEnabledColor : SwitchDisabledColor);
    host->setCornerRadius(SwitchCornerRadius);
    host->setUserInteractionEnabled(isEnabled);
    host->setTag(tag);
    // Phones shrink the switch by PhoneSwitchScale; tablets keep its natural size.
    host->setTransformScale(isIpad() ? 1.0 : PhoneSwitchScale);
    const std::weak_ptr<OverlayControlHost> weakHost = host;
    // The host is captured weakly and onChange by copy; the handler does nothing once the host is
    // gone or when onChange is empty.
    control->setValueChangedHandler([weakHost, onChange](SwitchControl&) {
        if (auto shown = weakHost.lock(); shown && onChange) {
            onChange(*shown);
        }
    });
    return host;
}

std::shared_ptr<OverlayView> BaseSkillView::getToggleViewWithLabel(const std::string& label, std::int64_t tag, double x,
                                                                   double y, double switchXOffset,
                                                                   std::function<void(OverlayControlHost&)> onChange,
                                                                   bool isOn, bool isEnabled, bool thinFont,
                                                                   double labelOffset, double labelWidth)
{
    constexpr double kRowWidthDivisor = 2.5;
    auto row = OverlayView::create(Rect{x, y, szWin.width / kRowWidthDivisor, rowHeight() * multiplicationFactor});
    auto text = getLabel(label, labelOffset, static_cast<int>(FontUtil::equivalentFontSizeForDevice(ToggleFontSize)),
                         false, labelWidth);
    if (thinFont) {
        if (auto view = text->getControlAs<TextView>()) {
            view->setFont(ThinFont, static_cast<int>(FontUtil::equivalentFontSizeForDevice(ToggleFontSize)));
        }
    }
    row->addSubview(text);
    auto control = getSwitchWithTag(tag, *text, switchXOffset, std::move(onChange), isOn, isEnabled);
    row->addSubview(control);
    // Dimmed after the current work, as a queued step on the main queue.
    const std::weak_ptr<OverlayControlHost> weakControl = control;
    // The host is held weakly, so a row dropped before this turn runs is skipped.
    MainQueue::getSharedInstance().async([weakControl, isOn] {
        if (auto shown = weakControl.lock()) {
            // The switch's initial state decides the dimming: a switch that starts off dims its
            // row's other views.
            updateAlphaFor(*shown, isOn);
        }
    });
    return row;
}

void BaseSkillView::updateAlphaFor(OverlayControlHost& switchHost, bool isEnabled)
{
    OverlayView* row = switchHost.getSuperview();
    if (!row) {
        return;
    }
    // Every sibling except switch hosts is set fully opaque or to DimmedAlpha.
    for (const auto& sibling : row->getSubviews()) {
        const auto host = std::dynamic_pointer_cast<OverlayControlHost>(sibling);
        if (host && host->getControlAs<SwitchControl>()) {
            continue;
        }
        sibling->setAlpha(isEnabled ? 1.0 : DimmedAlpha);
    }
}

double BaseSkillView::addStudentResultTypesToView(OverlayView& view, double& y, std::int32_t studentId, double xOffset)
{
    constexpr double kSwitchDivisor = 5.0;
    constexpr double kLabelDivisor = 1.8;
    const auto rows = StudentResultType::findByStudentId(studentId);
    const std::weak_ptr<BaseSkillView> weak = weakAs<BaseSkillView>();
    for (const auto& row : rows) {
        const auto type = row->resultType();
        const std::string name = type ? type->name().value_or("") : "";
        // The tag is the row's entity id (0 when missing) plus ResultTypeTagOffset, and
        // resultTypeSwitchChanged subtracts the offset back; e.g. id 17 with an offset of 1000
        // gives tag 1017.
        const auto tag = static_cast<std::int64_t>(row->entityId().value_or(0)) + ResultTypeTagOffset;
        view.addSubview(getToggleViewWithLabel(
            name, tag, xOffset, y, szWin.width / kSwitchDivisor,
            [weak](OverlayControlHost& changed) {
                if (auto self = weak.lock()) {
                    self->resultTypeSwitchChanged(changed);
                }
            },
            row->isEnabled().value_or(false), true, true, 0.0, szWin.width / kLabelDivisor));
        // y is advanced through the reference, so the caller's next rows start below these.
        y += rowHeight() * getTopicMultiplicationFactor();
    }
    // Returns a share per row, separate from the pixel advance given through y; e.g. 3 rows give 3
    // times ResultTypeRowShare.
    return ResultTypeRowShare * static_cast<double>(rows.size());
}

void BaseSkillView::resultTypeSwitchChanged(OverlayControlHost& switchHost)
{
    const auto control = switchHost.getControlAs<SwitchControl>();
    if (!control) {
        return;
    }
    // Writes the switch's new state to the row whose id comes back from the tag, then dims or
    // undims the row's other views to match.
    StudentResultType::updateIsEnabledFor(static_cast<std::int32_t>(switchHost.getTag() - ResultTypeTagOffset),
                                          control->isOn());
    updateAlphaFor(switchHost, control->isOn());
}

std::shared_ptr<OverlayGradientView> BaseSkillView::getGradientFor(int state) const
{
    constexpr double kReferenceHeight = 768.0;
    constexpr double kMargins = 120.0;
    const Color color = getColorFor(state);
    // Both ends take the same colour, so the band is flat; the width leaves 120 reference points
    // of margin, 904 on a 1024 by 768 window.
    return OverlayGradientView::create(
        color, color, Rect{0.0, 0.0, szWin.width - szWin.height * kMargins / kReferenceHeight, GradientHeight});
}

} // namespace quorvane
