/*
 * Builds the pause or settings panel each time it enters. It lays a frosted copy of the screen
 * behind as the background, then adds six buttons under one node tagged ButtonNodeTag. Each button
 * is scaled to a sixth of the window height, placed by getPositionFor relative to a button made
 * before it, and given its own caption below. The opener must call one of the two setup methods
 * before the panel enters, because onEnter reads the stored callbacks and mode. Control buttons
 * hand the pressed button straight to their callback, while toggles go through
 * performWrappedSelector, which finds the button again by its tag.
 */
#include "menus/ButtonsPanelScene.h"

#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/engine/SpriteFrame.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/TextPlate.h"

namespace quorvane {

namespace {
// Swaps the first "%@" in the format for the prefix: "button_music" with OnImageFormat gives
// Assets/image/quorvane/controlbuttons/button_music_on.webp.
std::string imageFor(const char* format, const std::string& prefix)
{
    std::string path = format;
    path.replace(path.find("%@"), 2, prefix);
    return path;
}

// This is the height as drawn, after scale; getPositionFor spaces buttons by it, so it is
// meaningful only after finishButton has scaled the button.
double scaledHeight(const Node& node)
{
    return node.getContentSize().height * node.getScale();
}
} // namespace

void ButtonsPanelScene::setupCallbackForQuit(Selector quit, Selector sound, Selector music, Selector hints,
                                             Selector credits, Selector rateUs, int mode)
{
    // Clearing the pause-only callbacks means a panel that was set up for pause earlier keeps no
    // resume or restart handler.
    resumeSelector = nullptr;
    restartSelector = nullptr;
    quitSelector = std::move(quit);
    soundSelector = std::move(sound);
    musicSelector = std::move(music);
    hintsSelector = std::move(hints);
    creditSelector = std::move(credits);
    rateUsSelector = std::move(rateUs);
    panelMode = mode;
}

void ButtonsPanelScene::setupCallbackForResume(Selector resume, Selector quit, Selector restart, Selector sound,
                                               Selector music, Selector hints, int mode)
{
    resumeSelector = std::move(resume);
    quitSelector = std::move(quit);
    restartSelector = std::move(restart);
    soundSelector = std::move(sound);
    musicSelector = std::move(music);
    hintsSelector = std::move(hints);
    // Likewise, the settings-only callbacks are dropped in the pause layout.
    creditSelector = nullptr;
    rateUsSelector = nullptr;
    panelMode = mode;
}

void ButtonsPanelScene::onEnter()
{
    QuorvaneLayerBase::onEnter();
    // The screen below, frozen and blurred: the child sees the game is still
    // there, only paused.
    if (auto frosted = QuorvaneCocosUtil::getSharedInstance().getFrostedBackgroundSprite()) {
        setBackground(frosted);
        addBackground();
    }
    // All buttons under one node, so a backdrop can go beneath every one of
    // them at ButtonNodeZ - 1. Each is placed from one made before it, so the
    // grid keeps its shape whatever the pictures' size. The toggles show the
    // switches as they are now, read on every enter.
    auto buttons = Node::create();
    const bool music = QuorvaneCocosUtil::getSharedInstance().isMusicEnabled();
    const bool sound = QuorvaneCocosUtil::getSharedInstance().isSoundEnabled();
    const bool hints = QuorvaneUtil::getSharedInstance().isHintsEnabled();
    // Pause layout, traced for a 900 by 600 window where every button is scaled to 100 high:
    // resume at (450, 400), restart 280 to its left at (170, 400), exit at (730, 400). Hints,
    // music and sound drop to y 200 under restart, resume and exit, so the upper row must exist
    // first.
    if (panelMode == PauseMode) {
        auto resume = createControlButton(ResumeTag, "button_resume", resumeSelector, nullptr, 0, "Resume", *buttons);
        auto restart =
            createControlButton(RestartTag, "button_restart", restartSelector, resume.get(), 1, "Restart", *buttons);
        auto exit = createControlButton(ExitTag, "button_quit", quitSelector, resume.get(), 2, "Exit", *buttons);
        createToggleButton(HintsTag, "button_hints", hints, hintsSelector, restart.get(), 3, "Hints", *buttons);
        createToggleButton(MusicTag, "button_music", music, musicSelector, resume.get(), 3, "Music", *buttons);
        createToggleButton(SoundTag, "button_sound", sound, soundSelector, exit.get(), 3, "Sound", *buttons);
    } else if (panelMode == SettingsMode) {
        auto musicButton =
            createToggleButton(MusicTag, "button_music", music, musicSelector, nullptr, 0, "Music", *buttons);
        createToggleButton(SoundTag, "button_sound", sound, soundSelector, musicButton.get(), 1, "Sound", *buttons);
        createControlButton(ExitTag, "button_quit", quitSelector, musicButton.get(), 2, "Exit", *buttons);
        auto rateUs =
            createControlButton(RateUsTag, "button_stars", rateUsSelector, musicButton.get(), 3, "Rate us!", *buttons);
        createToggleButton(HintsTag, "button_hints", hints, hintsSelector, rateUs.get(), 1, "Hints", *buttons);
        createControlButton(CreditsTag, "button_credits", creditSelector, rateUs.get(), 2, "Credits", *buttons);
    }
    // performWrappedSelector finds this node again by this tag.
    buttons->setTag(ButtonNodeTag);
    buttons->setPosition(Point{0.0, 0.0});
    addChild(buttons, ButtonNodeZ);
}

void ButtonsPanelScene::performWrappedSelector(std::int64_t tag, const Selector& selector)
{
    // A cleared callback makes the press do nothing.
    if (!selector) {
        return;
    }
    auto buttons = getChildByTag(ButtonNodeTag);
    // If the node or the button is gone, the selector still runs, with nullptr.
    auto button = buttons ? buttons->getChildByTag(tag) : nullptr;
    selector(button.get());
}

// Direction codes: 0 is one button height above the window middle; 1 and 2 are left and right of
// the reference by its height plus a fifth of the width; 3 is under the reference, at the middle
// minus its height. 4 is the window centre; 5 and 6 flank the centre, a tenth of the width plus
// the reference height out, on the lower row. Any other code gives the origin.
Point ButtonsPanelScene::getPositionFor(const Node& button, const Node* reference, int direction) const
{
    const double w = getWinSize().width;
    const double h = getWinSize().height;
    const double b = scaledHeight(button);
    const double r = reference ? scaledHeight(*reference) : 0.0;
    const Point at = reference ? reference->getPosition() : Point{0.0, 0.0};
    switch (direction) {
    case 0:
        return Point{w / 2.0, h / 2.0 + b};
    case 1:
        return Point{at.x - (r + w / 5.0), at.y};
    case 2:
        return Point{at.x + (r + w / 5.0), at.y};
    case 3:
        return Point{at.x, h / 2.0 - r};
    case 4:
        return Point{w / 2.0, h / 2.0};
    case 5:
        return Point{w / 2.0 - r - w / 10.0, h / 2.0 - r};
    case 6:
        return Point{w / 2.0 + r + w / 10.0, h / 2.0 - r};
    default:
        return Point{0.0, 0.0};
    }
}

std::shared_ptr<Button> ButtonsPanelScene::createControlButton(std::int64_t tag, const std::string& prefix,
                                                               Selector selector, const Node* reference, int direction,
                                                               const std::string& text, Node& buttons)
{
    // A control button has a single picture, and its callback gets the pressed button directly,
    // with no tag lookup.
    auto button = Button::create(text, imageFor(PlainImageFormat, prefix));
    button->setCallback([selector = std::move(selector)](Button& pressed) {
        if (selector) {
            selector(&pressed);
        }
    });
    finishButton(*button, tag, reference, direction, text, buttons);
    button->setMaxSize(button->getContentSize());
    buttons.addChild(button);
    return button;
}

std::shared_ptr<Button> ButtonsPanelScene::createToggleButton(std::int64_t tag, const std::string& prefix,
                                                              bool isEnabled, const Selector& selector,
                                                              const Node* reference, int direction,
                                                              const std::string& text, Node& buttons)
{
    const std::string on = imageFor(OnImageFormat, prefix);
    // Normal and highlighted both show the on picture; the off picture is set only for Selected,
    // so selected means switched off.
    auto button = Button::create(text, SpriteFrame::frameWithImageNamed(on), SpriteFrame::frameWithImageNamed(on));
    button->setBackgroundSpriteFrame(SpriteFrame::frameWithImageNamed(imageFor(OffImageFormat, prefix)),
                                     Button::State::Selected);
    button->setTogglesSelectedState(true);
    // An enabled switch starts unselected and therefore shows on; setTogglesSelectedState makes
    // each press flip that state.
    button->setSelected(!isEnabled);
    // Through the relay, so the opener gets the button as found by its tag.
    std::weak_ptr<ButtonsPanelScene> weakSelf = std::static_pointer_cast<ButtonsPanelScene>(shared_from_this());
    button->setCallback([weakSelf, tag, selector](Button&) {
        if (auto self = weakSelf.lock()) {
            self->performWrappedSelector(tag, selector);
        }
    });
    finishButton(*button, tag, reference, direction, text, buttons);
    buttons.addChild(button);
    return button;
}

void ButtonsPanelScene::finishButton(Button& button, std::int64_t tag, const Node* reference, int direction,
                                     const std::string& text, Node& buttons)
{
    const double h = getWinSize().height;
    button.setTag(tag);
    const double height = button.getContentSize().height;
    // A picture with zero height keeps its scale rather than dividing by zero; otherwise the drawn
    // height becomes h / 6, for example 100 in a 600-high window.
    if (height > 0.0) {
        button.setScale(h / 6.0 / height);
    }
    // Placing comes after scaling because getPositionFor reads the button's scaled height.
    button.setPosition(getPositionFor(button, reference, direction));
    // The button's own text is hidden; the separate caption below takes its place.
    button.getLabel()->setVisible(false);
    auto caption = Label::create(text, FontUtil::buttonFont(), CaptionSizeFactor * FontUtil::candyFontSize());
    caption->setOpacity(CaptionOpacity);
    TextPlate::fit(*caption);
    // Caption tags sit CaptionTagOffset above their button's: music 1005 gives 1095.
    caption->setTag(tag + CaptionTagOffset);
    // The caption goes one sixth of the window below the button's centre, which is one scaled
    // button height down.
    caption->setPosition(Point{button.getPosition().x, button.getPosition().y - h / 6.0});
    buttons.addChild(caption);
    // The word names the button: a finger on it presses the button.
    button.setCaption(caption);
    setMinimumTouchSizeFor(button, MinimumTouchSize);
}

} // namespace quorvane
