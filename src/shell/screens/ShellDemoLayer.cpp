/*
 * Builds a demo screen on the shared act-layer base. scene() wraps a new, named layer in a scene.
 * On entry the layer adds a background, pause and exit buttons, a tappable icon widget and a popup
 * card with text and a button, then flashes a message. Sizes and positions are fractions of the
 * window size, so the layout scales with it. The flash banner and popup dismissal replace the base
 * class's versions.
 */
#include "shell/screens/ShellDemoLayer.h"

#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "shell/media/FontUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {
// The flash label stands a fourteenth of the view above the banner's middle.
constexpr double FlashLabelOffsetDivisor = 14.0;
// The popup card is scaled to 36% of the view's height: a 768-high view gives a card about 276
// high.
constexpr double PopupHeightShare = 0.36;
constexpr double WidgetHeightShare = 0.16;
} // namespace

std::shared_ptr<SceneNode> ShellDemoLayer::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<ShellDemoLayer>();
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

void ShellDemoLayer::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    const Size view = getWinSize();
    setupBackground(BackgroundImage, BackgroundModeCover);
    setupPauseButton();
    // The exit button sits a twelfth of the height in from the right edge and a tenth of it up: on
    // 1024×768 that is (960, 76.8).
    addExitButton(Point{view.width - view.height / 12.0, view.height / 10.0});
    addWidget();
    addPopup();
    flashMsg(FlashText, 0, "");
}

void ShellDemoLayer::addWidget()
{
    const Size view = getWinSize();
    auto widget = IconWithText::create(WidgetText, FontUtil::headerFont(), FontUtil::largerFontSize(),
                                       Point{view.width * 0.16, view.height * 0.16}, 0, Color::white(),
                                       Color::fromBytes(20, 90, 110), 2.0f, OkButtonIcon, ButtonIconPath);
    const double iconHeight = widget->getIconSprite()->getContentSize().height;
    // Scales the icon to 16% of the view's height, e.g. 768 × 0.16 / 200 ≈ 0.61 for a 200-high
    // icon; a zero-height icon keeps scale 1 rather than dividing by zero.
    widget->updateIconScale(iconHeight > 0.0 ? view.height * WidgetHeightShare / iconHeight : 1.0, 1.0);
    const std::weak_ptr<ShellDemoLayer> layer = weakSelf<ShellDemoLayer>();
    const std::weak_ptr<IconWithText> weakWidget = widget;
    widget->setTouchSelectorTarget(sharedAs<Node>());
    // Weak captures keep the callback from holding the layer or the widget alive; once either is
    // gone, a tap does nothing.
    widget->setTouchSelector([layer, weakWidget](const std::any&) {
        auto self = layer.lock();
        auto pressed = weakWidget.lock();
        if (self && pressed) {
            pressed->inflateDeflateFor(WobbleSeconds);
            self->flashMsg(FlashText, 0, "");
        }
    });
    widget->addToParent(*this, 5);
}

void ShellDemoLayer::addPopup()
{
    const Size view = getWinSize();
    const Point centre{view.width * 0.82, view.height * 0.8};
    auto card = Sprite::create(PopupImage);
    if (card->getContentSize().height > 0.0) {
        card->setScale(view.height * PopupHeightShare / card->getContentSize().height);
    }
    // Read after scaling, so the offsets below follow the card's shown size.
    const double cardHeight = card->getBoundingBox().size.height;
    const double cardWidth = card->getBoundingBox().size.width;

    auto text = Label::create(PopupText, FontUtil::buttonFont(), FontUtil::largeFontSize());
    text->setColor(Color::fromBytes(90, 60, 150));
    text->setPosition(Point{centre.x, centre.y + cardHeight * 0.14});
    // One above the popup background, so the text draws over the card.
    addChild(text, PopupBackgroundZ + 1);

    auto ok = setupOkButton(Point{centre.x, centre.y - cardHeight * 0.18});
    addPopupContainerCtrls({text, ok}, centre, Point{centre.x - cardWidth * 0.62, centre.y + cardHeight * 0.12}, card);
}

std::shared_ptr<IconWithText> ShellDemoLayer::createFlashMessage()
{
    const Size view = getWinSize();
    auto message = IconWithText::create("blank", FontUtil::headerFont(), FontUtil::largeFontSize() + 20,
                                        Point{view.width * 0.5, view.height * 0.5}, static_cast<int>(FlashMessageTag),
                                        Color::white(), FlashBackgroundIcon, FlashBackgroundPath,
                                        Point{0.0, view.height / FlashLabelOffsetDivisor});
    const double iconHeight = message->getIconSprite()->getContentSize().height;
    // The banner is scaled to the full view height.
    message->updateIconScale(iconHeight > 0.0 ? view.height / iconHeight : 1.0, 1.0);
    // As the board's card: the banner's dark red round the white words.
    constexpr double kRimShare = 0.12;
    message->getLabel()->setOutlineColor(Color::fromBytes(0x5a, 0x18, 0x30));
    message->getLabel()->setOutlineWidth(message->getLabel()->getFontSize() * kRimShare);
    return message;
}

void ShellDemoLayer::_dismissButtonClicked_(Node* sender)
{
    _helpOk_(sender);
}

} // namespace quorvane
