/*
 * Implements the base screen layer. The constructor fixes the view size in landscape. onEnter logs
 * and reads the audio switches, and onExit drops the remembered nodes, cancels this layer's
 * delayed calls and removes every child. Buttons and delayed calls capture only a weak handle, so
 * a callback that outlives the layer does nothing. Pausing runs in a fixed order: onPauseClicked
 * saves the touch switch, turns touches off and adds a panel to the parent whose callbacks route
 * back to the on...Clicked methods; onResumeClicked removes that panel and restores the saved
 * switch. Sound and music go through the shared audio utility, and one process-wide flag guards
 * the intro track.
 */
#include "shell/screens/QuorvaneLayerBase.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include <spdlog/spdlog.h>

#include "data/settings/QuorvaneLocaleConfiguration.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Director.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/actions/FadeTo.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/screens/PausePanelFactory.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {
// A function-local static, so every layer in the process shares one intro flag; it starts false.
bool& introMusicFlag()
{
    static bool playing = false;
    return playing;
}

bool isTablet()
{
    return QuorvaneUtil::getSharedInstance().isIpad();
}

// The uniform scale that makes a node `height` points high (1 for a node without height).
double scaleToHeight(const Node& node, double height)
{
    // Example: a 120-point-high node asked for 60 gets 0.5; a node with no height gets 1 rather
    // than a division by zero.
    const double own = node.getContentSize().height;
    return own > 0.0 ? height / own : 1.0;
}
} // namespace

QuorvaneLayerBase::QuorvaneLayerBase() : QuorvaneLayerBase(Color::clear())
{}

QuorvaneLayerBase::QuorvaneLayerBase(const Color& color) : LayerColor(color)
{
    // The colour's alpha is the layer's own fill, not a veil over the screen.
    setCascadeOpacityEnabled(false);
    // Read here so that szWin is set before any setup method positions anything.
    readWinSize();
}

void QuorvaneLayerBase::readWinSize()
{
    szWin = Director::getSharedInstance().getWinSize();
    // Example: a portrait 768x1024 view is stored as 1024x768; a square view is left as it is.
    if (szWin.height > szWin.width) {
        std::swap(szWin.width, szWin.height);
    }
}

std::string QuorvaneLayerBase::getClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; on failure status
    // is non-zero and the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Keeps only the part after the last "::", e.g. "a::B" becomes "B".
    if (const auto colons = name.rfind("::"); colons != std::string::npos) {
        name = name.substr(colons + 2);
    }
    return name;
}

void QuorvaneLayerBase::onEnter()
{
    LayerColor::onEnter();
    spdlog::warn("ENTERING the scene: {} with name: {}", getClassName(), getName());
    refreshAudioSettings();
}

void QuorvaneLayerBase::onExit()
{
    // The remembered touch nodes belong to this visit only, so re-enabling after a later enter
    // cannot reach nodes from the removed content.
    LayerColor::onExit();
    touchableNodes.clear();
    spdlog::warn("EXITING the scene: {} with name: {}", getClassName(), getName());
    // Nothing delayed may reach the layer's content once it is gone.
    RunLoop::getSharedInstance().cancelPreviousPerformRequests(weakSelf());
    removeAllChildrenWithCleanup(true);
}

void QuorvaneLayerBase::refreshAudioSettings()
{
    QuorvaneCocosUtil::getSharedInstance().refreshAudioSettings();
}

int QuorvaneLayerBase::topOverhead() const
{
    // Example: a 768-high view gives 768 / 12 = 64.
    return static_cast<int>(szWin.height / TopOverheadDivisor);
}

int QuorvaneLayerBase::bottomOverhead() const
{
    // Scales 4 points of a 768-high reference: 4 at 768, 8 at 1536.
    return static_cast<int>(szWin.height * BottomOverhead768 / ReferenceHeight);
}

void QuorvaneLayerBase::setMinimumTouchSizeFor(Node& node, double size)
{
    // Only the scaled height is compared: a 40-high node at scale 1 with size 60 gets a 20-point
    // expansion; a tall, narrow node gets none.
    const double height = node.getContentSize().height * node.getScaleY();
    if (height < size) {
        node.setHitAreaExpansion(size - height);
    }
}

// --- buttons ---

std::shared_ptr<Button> QuorvaneLayerBase::setupPauseButton()
{
    auto button = createPauseButton();
    button->getBackground()->setOpacity(PauseButtonBackgroundOpacity);
    setMinimumTouchSizeFor(*button, MinimumPauseTouchSize);
    addChild(button, ButtonZ);
    return button;
}

Rect QuorvaneLayerBase::pauseButtonCorner(const Size& view)
{
    // Static, so the height comes from `view` and not from szWin. Example: a 768-high tablet view
    // gives 76.8, a side of 2 × 0.625 × 76.8 = 96, and the rect (0, 672, 96, 96).
    const double height = view.height * (isTablet() ? TabletPauseButtonShare : PhonePauseButtonShare);
    // The button's centre is an inset from both edges; its far side lies as
    // far again from the centre, plus the same margin beyond it.
    const double side = 2.0 * PauseButtonInset * height;
    return Rect{Point{0.0, view.height - side}, Size{side, side}};
}

std::shared_ptr<Button> QuorvaneLayerBase::createPauseButton()
{
    auto button = Button::create("", PauseButtonImage);
    const auto layer = weakSelf();
    button->setCallback([layer](Button& pressed) {
        if (auto self = layer.lock()) {
            self->onPauseClicked(&pressed);
        }
    });
    button->setTag(PauseButtonTag);
    const double height = szWin.height * (isTablet() ? TabletPauseButtonShare : PhonePauseButtonShare);
    // Example: on a 768-high phone view the button is 96 points high.
    const double scale = scaleToHeight(*button, height);
    button->setScale(scale);
    const Size size = button->getContentSize();
    button->setAnchorPoint(Point{0.5, 0.5});
    // The centre is 0.625 of the scaled size in from the left and the top, so the margin is an
    // eighth of the button on either side.
    button->setPosition(
        Point{PauseButtonInset * size.width * scale, szWin.height - PauseButtonInset * size.height * scale});
    return button;
}

std::shared_ptr<Button> QuorvaneLayerBase::setupHandButton(int y)
{
    auto button = createHandButton(y);
    addChild(button, ButtonZ);
    return button;
}

std::shared_ptr<Button> QuorvaneLayerBase::createHandButton(int y)
{
    auto button = Button::create("", HandButtonImage);
    const auto layer = weakSelf();
    button->setCallback([layer](Button& pressed) {
        if (auto self = layer.lock()) {
            self->onQuitClicked(&pressed);
        }
    });
    button->setTag(HandButtonTag);
    const double scale = scaleToHeight(*button, szWin.height / HandButtonHeightDivisor);
    button->setScale(scale);
    button->setAnchorPoint(Point{0.5, 0.5});
    // Half the scaled width as x puts the button's left edge on the view's left edge.
    button->setPosition(Point{0.5 * button->getContentSize().width * scale, static_cast<double>(y)});
    button->setOpacity(HandButtonOpacity);
    return button;
}

std::shared_ptr<Node> QuorvaneLayerBase::getExitButton() const
{
    return getChildByTag(PauseButtonTag);
}

void QuorvaneLayerBase::showHomeButton()
{
    if (auto button = getExitButton()) {
        button->runAction(FadeTo::create(ButtonFadeSeconds, ShownHomeButtonOpacity));
    }
}

void QuorvaneLayerBase::hideHomeButton()
{
    if (auto button = getExitButton()) {
        // At zero opacity onPauseClicked ignores the button, so a hidden home button cannot open
        // the panel.
        button->runAction(FadeTo::create(ButtonFadeSeconds, 0.0));
    }
}

void QuorvaneLayerBase::almostHideHomeButton()
{
    if (auto button = getExitButton()) {
        button->runAction(FadeTo::create(ButtonFadeSeconds, AlmostHiddenHomeButtonOpacity));
    }
}

std::shared_ptr<IconWithText> QuorvaneLayerBase::addExitButton(const Point& point)
{
    const bool tablet = isTablet();
    const int fontSize =
        static_cast<int>((tablet ? TabletExitFontFactor : PhoneExitFontFactor) * FontUtil::smallFontSize());
    auto button = IconWithText::create(ExitButtonText, FontUtil::headerFont(), fontSize, point,
                                       static_cast<int>(ExitButtonTag), Color::white(), ExitButtonIcon, ButtonIconPath,
                                       Point{0.0, szWin.height * ExitLabelOffset768 / ReferenceHeight});
    button->getLabel()->setOpacity(ExitLabelOpacity);
    // Example: a 768-high tablet view gives a 64-point icon; a phone view gives 768 / 9 ≈ 85.
    const double iconHeight = szWin.height / (tablet ? TabletExitIconDivisor : PhoneExitIconDivisor);
    button->updateIconScale(scaleToHeight(*button->getIconSprite(), iconHeight), 1.0);
    // The word under the picture, not across its face: on it, it was wider
    // than the little monster and white on red.
    button->setLabelOffset(Point{0.0, -iconHeight / 2.0 + szWin.height * ExitLabelOffset768 / ReferenceHeight});
    const auto layer = weakSelf();
    button->setTouchSelectorTarget(sharedAs<Node>());
    button->setTouchSelector([layer](const std::any&) {
        if (auto self = layer.lock()) {
            self->handleExitButtonClicked();
        }
    });
    // Keyed to the layer, so the cancel in onExit drops this call. Until the call fires, the
    // lambda holds the button strongly.
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        layer,
        [layer, button] {
            if (auto self = layer.lock()) {
                button->addToParent(*self, ExitButtonZ);
            }
        },
        ExitButtonDelaySeconds);
    return button;
}

bool QuorvaneLayerBase::handleExitButtonClicked()
{
    // Returns true on every path; a subclass that takes the button over stops the bleep and the
    // pop.
    if (isExitButtonHandled()) {
        return true;
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    // The strong reference keeps the layer alive through its own removal until popScene returns.
    const auto keep = sharedAs<Node>();
    removeFromParentAndCleanup(true);
    Director::getSharedInstance().popScene();
    return true;
}

// --- background ---

void QuorvaneLayerBase::setupBackground(const std::string& file, int mode)
{
    background = Sprite::create(file);
    const Size size = background->getContentSize();
    // A texture with no size is left unscaled. Example: a 1000x1000 image on a 1024x768 view is
    // scaled 1.024 for cover, 0.768 for fit, and 1.024 by 0.768 for stretch; any other mode keeps
    // the natural size.
    if (size.width > 0.0 && size.height > 0.0) {
        const double sx = szWin.width / size.width;
        const double sy = szWin.height / size.height;
        switch (mode) {
        case BackgroundModeCover:
            background->setScale(std::max(sx, sy));
            break;
        case BackgroundModeStretch:
            background->setScaleX(sx);
            background->setScaleY(sy);
            break;
        case BackgroundModeFit:
            background->setScale(std::min(sx, sy));
            break;
        default:
            break;
        }
    }
    addBackground();
}

void QuorvaneLayerBase::addBackground()
{
    // Removed first, so repeated calls never stack backgrounds; with no sprite set, the old
    // background is only removed.
    removeChildByTag(BackgroundTag);
    if (!background) {
        return;
    }
    background->setTag(BackgroundTag);
    addChild(background, BackgroundZ);
    background->setPosition(Point{szWin.width / 2.0, szWin.height / 2.0});
}

// --- sound ---

std::shared_ptr<SoundSource> QuorvaneLayerBase::playSound(const std::string& file)
{
    return QuorvaneCocosUtil::getSharedInstance().playSound(file);
}

void QuorvaneLayerBase::playBackgroundMusic(const std::string& track)
{
    playBackgroundMusic(track, true);
}

void QuorvaneLayerBase::playBackgroundMusic(const std::string& track, bool immediate)
{
    // Remembered so the music switch in the pause panel can restart this track.
    backgroundMusic = track;
    QuorvaneCocosUtil::getSharedInstance().playBackgroundMusic(backgroundMusic, immediate);
}

void QuorvaneLayerBase::stopBackgroundMusic()
{
    QuorvaneCocosUtil::getSharedInstance().stopBackgroundMusic();
}

void QuorvaneLayerBase::playIntroMusic()
{
    // Only this flag guards the track. stopIntroMusic stops whatever music is playing while the
    // flag is set, even if another track has replaced the intro.
    if (introMusicFlag()) {
        return;
    }
    playBackgroundMusic(IntroMusic);
    introMusicFlag() = true;
}

void QuorvaneLayerBase::stopIntroMusic()
{
    if (!introMusicFlag()) {
        return;
    }
    stopBackgroundMusic();
    introMusicFlag() = false;
}

bool QuorvaneLayerBase::isIntroMusicPlaying()
{
    return introMusicFlag();
}

void QuorvaneLayerBase::resetIntroMusicForTesting()
{
    introMusicFlag() = false;
}

// --- pause panel ---

void QuorvaneLayerBase::onPauseClicked(Node* sender)
{
    Director& director = Director::getSharedInstance();
    // A click is dropped while the director is paused, when the button is fully clear, when the
    // layer has no parent, or when a panel with tag 9000 is already open.
    if (director.isPaused()) {
        return;
    }
    const Node* button = sender != nullptr ? sender : getExitButton().get();
    if (button != nullptr && button->getOpacity() <= 0.0) {
        return;
    }
    Node* parent = getParent();
    if (parent == nullptr || parent->getChildByTag(PausePanelTag)) {
        return;
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    if (shouldPauseImmediately()) {
        director.pause();
    }
    // Saved before touches are turned off, so the resume path restores the real earlier state
    // instead of simply turning touches on.
    touchesBeforePause = isUserInteractionEnabled();
    setUserInteractionEnabled(false);
    removeUIViewControls();

    const auto layer = weakSelf();
    // Wraps a member function in a weak capture, so the panel's buttons do nothing once the layer
    // is gone.
    auto call = [layer](void (QuorvaneLayerBase::*action)(Node*)) {
        return [layer, action](Node* pressed) {
            if (auto self = layer.lock()) {
                (self.get()->*action)(pressed);
            }
        };
    };
    PausePanelCallbacks callbacks;
    callbacks.onResume = call(&QuorvaneLayerBase::onResumeClicked);
    callbacks.onQuit = call(&QuorvaneLayerBase::onQuitClicked);
    callbacks.onRestart = call(&QuorvaneLayerBase::onRestartClicked);
    callbacks.onSound = call(&QuorvaneLayerBase::onSoundClicked);
    callbacks.onMusic = call(&QuorvaneLayerBase::onMusicClicked);
    callbacks.onHints = call(&QuorvaneLayerBase::onHintsClicked);
    callbacks.mode = PausePanelCallbacks::PauseMode;
    auto panel = PausePanelFactory::create(callbacks);
    panel->setTag(PausePanelTag);
    // Added to the parent, where the guard above looks for tag 9000.
    parent->addChild(panel, PausePanelZ);
}

void QuorvaneLayerBase::onResumeClicked(Node*)
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    if (Node* parent = getParent()) {
        parent->removeChildByTag(PausePanelTag, true);
    }
    // The optional is reset after use, so a second resume does not reapply a stale value; without
    // a saved value, touches stay as they are.
    Director::getSharedInstance().resume();
    // Touches come back as they were before the pause, not simply on.
    if (touchesBeforePause) {
        setUserInteractionEnabled(*touchesBeforePause);
        touchesBeforePause.reset();
    }
}

void QuorvaneLayerBase::onQuitClicked(Node*)
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    Director& director = Director::getSharedInstance();
    // Resumed before the pop, so the scene uncovered below does not start paused.
    director.resume();
    director.popScene();
}

void QuorvaneLayerBase::onRestartClicked(Node*)
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    Director::getSharedInstance().resume();
    if (sceneRestarter) {
        // Receives the layer's node name, so a screen must set a name the restarter can resolve.
        sceneRestarter(getName());
    } else {
        spdlog::warn("No scene restarter is installed; cannot restart the scene {}", getName());
    }
}

void QuorvaneLayerBase::onSoundClicked(Node*)
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    QuorvaneCocosUtil::getSharedInstance().toggleSoundEnabled();
}

void QuorvaneLayerBase::onMusicClicked(Node*)
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    QuorvaneCocosUtil::getSharedInstance().toggleMusicEnabled(backgroundMusic);
}

void QuorvaneLayerBase::onHintsClicked(Node*)
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    QuorvaneUtil::getSharedInstance().toggleHintsEnabled();
}

// --- touches ---

void QuorvaneLayerBase::disableTouches(Node& node)
{
    // Only nodes that had touches on are remembered, so re-enabling never turns on a node that was
    // off before; a second call on the same subtree records nothing new, because those nodes are
    // already off.
    if (node.isUserInteractionEnabled()) {
        touchableNodes.push_back(node.weakAs<Node>());
    }
    node.setUserInteractionEnabled(false);
    for (const auto& child : node.getChildren()) {
        disableTouches(*child);
    }
}

void QuorvaneLayerBase::reEnableDisabledTouches()
{
    // Nodes that have since been destroyed are skipped; the list itself is cleared only in onExit.
    for (const auto& weakNode : touchableNodes) {
        if (auto node = weakNode.lock()) {
            node->setUserInteractionEnabled(true);
        }
    }
}

std::string QuorvaneLayerBase::localizedString(const std::string& key) const
{
    return QuorvaneLocaleConfiguration::sharedConfiguration().localizedString(key);
}

} // namespace quorvane
