#include "parents/FeedbackParentView.h"

#include <algorithm>
#include <cmath>

#include "data/util/DeviceRegionUtil.h"
#include "parents/DeploymentSettings.h"
#include "platform/app/PercentEncoding.h"
#include "platform/app/ProgressHUD.h"
#include "platform/app/ShareAction.h"
#include "platform/app/TextLayout.h"
#include "platform/app/WebPageOpener.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/startup/EventTracker.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {
// The title's centre is this many tenths of the view height under the
// page's top; the buttons' centres six tenths.
constexpr double kTitleTenths = 2.0;
constexpr double kButtonTenths = 6.0;
constexpr double kButtonWidthDivisor = 4.0;
// The widest a caption is drawn on its button, in the picture's width: the
// round face of the copy button is under three quarters of it.
constexpr double kCaptionWidthShare = 0.65;
constexpr double kButtonSpreadDivisor = 3.0;
} // namespace

std::shared_ptr<FeedbackParentView> FeedbackParentView::create(const Size& backgroundContentSize)
{
    auto view = std::make_shared<FeedbackParentView>();
    view->szWin = Director::getSharedInstance().getWinSize();
    view->backgroundContentSize = backgroundContentSize;
    return view;
}

std::string FeedbackParentView::supportAddress()
{
    const auto& deployment = DeploymentSettings::current();
    return deployment ? deployment->supportAddress : std::string(kSupportEmail);
}

std::string FeedbackParentView::writeToUsURL(const std::string& deviceInfo)
{
    return std::string("mailto:") + supportAddress()
        + "?subject=&body=" + PercentEncoding::component(std::string(kMailBodyPrompt) + kMailBodyGap + deviceInfo);
}

void FeedbackParentView::onEnter()
{
    Node::onEnter();
    setUserInteractionEnabled(true);
    EventTracker& tracker = EventTracker::defaultTracker();
    tracker.logAnalyticsEventWithCategory(kAnalyticsCategory, kAnalyticsAction, kAnalyticsLabel);
    tracker.logMoveToStage(kStage);
    // The buttons first: the text fits above them.
    addButtons();
    addTitle();
}

double FeedbackParentView::textRoom() const
{
    // The page picture is as wide as the view.
    return backgroundContentSize.width * (1.0 - 2.0 * kCardSideShare) - 2.0 * kTextPaddingShare * szWin.width;
}

void FeedbackParentView::addTitle()
{
    const std::string font = FontUtil::headerFont();
    const std::string address = supportAddress();
    const double room = textRoom();
    const double padding = kTextPaddingShare * szWin.width;
    const double top = backgroundContentSize.height * (1.0 - kCardTopShare) - padding;
    // Half the padding between the text and the buttons, and under the
    // buttons, which may move down that far to make room.
    const double gap = padding / 2.0;
    const double spare = std::max(0.0, buttonsBottom - (backgroundContentSize.height * kCardBottomShare + gap));
    const auto textAt = [&](double size) {
        std::string text = kTitleText;
        for (const auto& line :
             TextLayout::breakBefore(address, {kAddressBreakMarks, kAddressWordMarks}, font, size, room)) {
            text += "\n" + line;
        }
        return text;
    };
    // The largest size at which the text, the address broken as it needs,
    // fits across the card and above the buttons, moved down if need be;
    // smaller as the home screen's contact line is drawn, but never under
    // the readable least.
    const double largest = FontUtil::mediumFontSize();
    const double smallest = std::ceil(kSmallestTextShare * largest);
    double size = largest;
    std::string text = textAt(size);
    while (size - 1.0 >= smallest) {
        const Size needed = Label::measure(text, font, size);
        if (needed.width <= room && needed.height <= top - (buttonsTop - spare) - gap) {
            break;
        }
        size -= 1.0;
        text = textAt(size);
    }
    title = Label::create(text, font, size);
    title->setHorizontalAlignment(TextAlignment::Center);
    // Only a text too wide at the smallest size wraps (none of ours is).
    TextLayout::wrapWithin(*title, room);
    title->setColor(kTitleColor);
    title->setOpacity(1.0);
    // Centred where it always was, unless a long address would take it past
    // the card's padding or onto the buttons, which then move down.
    const double height = title->getContentSize().height;
    const double drop = std::min(spare, std::max(0.0, height - (top - buttonsTop - gap)));
    for (const auto& button : buttons) {
        button->setPosition(button->getPosition() - Point{0.0, drop});
    }
    const double y =
        std::max(buttonsTop - drop + gap + height / 2.0,
                 std::min(backgroundContentSize.height - kTitleTenths * szWin.height / 10.0, top - height / 2.0));
    title->setPosition(Point{szWin.width / 2.0, y});
    addChild(title, kTitleZ);
}

void FeedbackParentView::addButtons()
{
    addButton(kCopyCaption, kCopyImage, &FeedbackParentView::onCopyToClipboard, kCopyXMargin);
    addButton(kWriteCaption, kWriteImage, &FeedbackParentView::onWriteToUs, kWriteXMargin);
}

void FeedbackParentView::addButton(const std::string& caption, const std::string& image, Handler handler,
                                   double xMargin)
{
    const Point position{szWin.width / 2.0 + xMargin * szWin.width / kButtonSpreadDivisor,
                         backgroundContentSize.height - kButtonTenths * szWin.height / 10.0};
    auto button = IconWithText::create(caption, FontUtil::buttonFont(), FontUtil::mediumFontSize(), position,
                                       kButtonTag, Color::black(), image, kButtonIconPath);
    if (const auto& icon = button->getIconSprite(); icon && icon->getContentSize().width > 0.0) {
        // A quarter of the view wide. The caption keeps its size on the
        // picture's face, wrapped when wider ("Copy device info" reached past
        // the round monster), smaller only if a word alone is wider.
        const double iconScale = szWin.width / (kButtonWidthDivisor * icon->getContentSize().width);
        const double room = kCaptionWidthShare * icon->getContentSize().width * iconScale;
        double captionScale = 1.0;
        if (const auto& label = button->getLabel()) {
            TextLayout::wrapWithin(*label, room);
            const double width = label->getContentSize().width;
            captionScale = width > room ? room / width : 1.0;
        }
        button->updateIconScale(iconScale, captionScale);
    }
    button->addToParent(*this, kButtonZ);
    if (const auto& icon = button->getIconSprite()) {
        // The picture's box is in the button's space.
        const Rect box = button->nodeToParentTransform().apply(icon->getBoundingBox());
        buttonsTop = buttons.empty() ? box.getMaxY() : std::max(buttonsTop, box.getMaxY());
        buttonsBottom = buttons.empty() ? box.getMinY() : std::min(buttonsBottom, box.getMinY());
        buttons.push_back(button);
    }
    button->setTouchSelectorTarget(sharedAs<Node>());
    const auto view = weakAs<FeedbackParentView>();
    button->setTouchToggleSelector([view, handler](const std::any& sender, int state) {
        if (auto self = view.lock()) {
            ((*self).*handler)(sender, state);
        }
    });
}

void FeedbackParentView::onCopyToClipboard(const std::any&, int isTouchStarted)
{
    if (isTouchStarted != 1) {
        return;
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    // Said copied only when the clipboard a person pastes from took it.
    const bool copied = ShareAction::shareText(util::copyDeviceInfo());
    auto notice = ProgressHUD::create(copied ? kCopiedNotice : kNotCopiedNotice);
    notice->setMargin(kNoticeMargin);
    notice->setYOffset(kNoticeYOffset);
    notice->show();
    notice->hideAfterDelay(kNoticeSeconds);
}

void FeedbackParentView::onWriteToUs(const std::any&, int isTouchStarted)
{
    if (isTouchStarted != 1) {
        return;
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    WebPageOpener::getSharedInstance().openURL(writeToUsURL(util::copyDeviceInfo()));
}

} // namespace quorvane
