/*
 * Shows a speaker's line in a bubble with its text, a tap label and a hand cue, placed by a
 * strategy picked from a direction code. Each line cancels the last, resizes and places the
 * bubble, and then a reveal step shows the text and queues its voices. When the voices end, the
 * main queue hands this back to the bubble, which shows the tap label and, possibly after a delay,
 * posts a notification. A speech number, raised with each new line and on exit, voids steps left
 * over from an older line. initSpeechBubble must run first, because it makes the tap label and the
 * hand.
 */
#include "story/speech/SpeechBubble.h"

#include <algorithm>

#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Placeholder.h"
#include "platform/foundation/Utf8.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "story/speech/LeftDownSpeechStrategy.h"
#include "story/speech/LeftSideSpeechStrategy.h"
#include "story/speech/LeftUpSpeechStrategy.h"
#include "story/speech/NarrateSpeechStrategy.h"
#include "story/speech/RightDownSpeechStrategy.h"
#include "story/speech/RightSideSpeechStrategy.h"
#include "story/speech/RightUpSpeechStrategy.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {

namespace {
std::string bubbleImagePath(const std::string& imageName)
{
    return Placeholder::fillFirst(SpeechBubble::BubbleIconPath, IconWithText::IconNamePlaceholder, imageName);
}

// Byte offsets where each character of the UTF-8 text starts; a byte that
// is not UTF-8 counts as one character, so no text is cut inside a letter.
std::vector<std::size_t> characterStarts(const std::string& text)
{
    // For example, "aé" gives {0, 1}, since é takes two bytes; the number of starts is the number
    // of characters.
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    while (at < text.size()) {
        starts.push_back(at);
        const Utf8::Decoded decoded = Utf8::decode(text, at);
        at += decoded.status == Utf8::DecodeStatus::Ok ? decoded.length : 1;
    }
    return starts;
}

std::string firstCharacters(const std::string& text, std::size_t count)
{
    const std::vector<std::size_t> starts = characterStarts(text);
    // For "aéb" and a count of 2, the starts are {0, 1, 3}, so "aé" comes back; a count of 0 gives
    // an empty string, and a count past the end gives the whole text.
    return count < starts.size() ? text.substr(0, starts[count]) : text;
}
} // namespace

std::shared_ptr<SpeechBubble> SpeechBubble::create(const std::string& text, const std::string& font, int fontSize,
                                                   const Point& position, const std::string&, int tag, int direction,
                                                   double finalWidth)
{
    auto bubble = std::make_shared<SpeechBubble>();
    bubble->initSpeechBubble(text, font, fontSize, position, tag, direction, finalWidth);
    return bubble;
}

SpeechBubble::SpeechBubble() = default;

void SpeechBubble::initSpeechBubble(const std::string& initialText, const std::string& font, int size,
                                    const Point& position, int tag, int direction, double finalWidth)
{
    // The strategy is chosen first, because initWithString loads the picture it names.
    speechStrategy = getStrategyFrom(direction);
    text = initialText;
    initWithString(initialText, font, size, position, tag, Color::black(), Color::black(), DefaultStrokeWeight,
                   speechStrategy->getBubbleFileName(), BubbleIconPath);
    const auto& icon = getIconSprite();
    // A picture of zero width keeps its scale; any other is scaled to finalWidth, so a picture 400
    // wide with a finalWidth of 300 gets a scale of 0.75.
    if (icon->getContentSize().width > 0.0) {
        icon->setScale(finalWidth / icon->getContentSize().width);
    }
    // This is taken after the scaling, because the text box is derived from the bubble's shown
    // size.
    updateLabelDimentions(speechStrategy->computeLabelDimentions(*icon));
    voiceEnabled = true;
    // This comes last, because the strategy places the tap label against the scaled bubble.
    addTapToContinueLabel();
}

std::unique_ptr<SpeechStrategy> SpeechBubble::getStrategyFrom(int direction)
{
    // Codes without a case, the narrator's among them, get the narrator strategy.
    switch (direction) {
    case SpeechDirectionLeftDown:
        return std::make_unique<LeftDownSpeechStrategy>();
    case SpeechDirectionRightDown:
        return std::make_unique<RightDownSpeechStrategy>();
    case SpeechDirectionLeftUp:
        return std::make_unique<LeftUpSpeechStrategy>();
    case SpeechDirectionRightUp:
        return std::make_unique<RightUpSpeechStrategy>();
    case SpeechDirectionLeftSide:
        return std::make_unique<LeftSideSpeechStrategy>();
    case SpeechDirectionRightSide:
        return std::make_unique<RightSideSpeechStrategy>();
    default:
        return std::make_unique<NarrateSpeechStrategy>();
    }
}

void SpeechBubble::addTapToContinueLabel()
{
    tapToContinue = Label::create(TapToContinueText, getFont(), TapLabelFontShare * fontSize());
    tapToContinue->setPosition(speechStrategy->computeTapAnywhereToContinuePosition(*getIconSprite(), *tapToContinue));
    tapToContinue->setTag(getTag());
    tapToContinue->setVisible(true);
    tapToContinue->setColor(TapLabelColor);
    tapToContinue->setOpacity(0.0);
    // The hand is as tall as the larger of a height based on the font and a share of the window
    // height, so it stays visible when the font is small.
    const double handHeight = std::max(TapLabelFontShare * fontSize() * TapCue::HandHeightPerFontSize,
                                       Director::getSharedInstance().getWinSize().height * TapCueMinHeightShare);
    tapCue = TapCue::create(handHeight, "speech bubble");
    tapCue->setOpacity(0.0);
    placeTapCue();
}

void SpeechBubble::placeTapCue()
{
    const Point label = tapToContinue->getPosition();
    const double width = tapCue->getWidth();
    // The hand's centre is the label's right edge, plus a gap of TapCueGapShare hand widths, plus
    // half the hand: a label at x 100 and 80 wide, with a hand 40 wide and a gap share of 0.25,
    // gives 100 + 40 + 30 = 170.
    tapCue->setPosition(
        Point{label.x + tapToContinue->getContentSize().width / 2.0 + width * (0.5 + TapCueGapShare), label.y});
}

void SpeechBubble::hideTapCue()
{
    // The running fade is stopped first, or it would raise the label's opacity again after it is
    // set to 0.
    tapToContinue->stopActionByTag(kTapLabelFadeActionTag);
    tapToContinue->setOpacity(0.0);
    dismissTapCue();
}

void SpeechBubble::dismissTapCue()
{
    // This keeps showTapToContinue from bringing the hand back for this line; updateSpeech clears
    // it for the next line.
    cueDismissed = true;
    tapCue->hide();
}

void SpeechBubble::updateSpeech(const std::optional<std::string>& newText, int direction,
                                const std::shared_ptr<Node>& reference, const std::string& font, double size,
                                double maxWidth, const std::optional<VoicesData::VoiceList>& voices, bool prefer)
{
    // The last line may still be streaming or speaking: stop both first, or
    // they would run on over this one.
    cancelPendingSteps();
    QuorvaneCocosUtil::getSharedInstance().stopVoices();
    text = newText.value_or("");
    // The strategy is swapped before sizing, because sizing and placing ask it for the offsets.
    updateDirection(direction);

    // Sized before it is placed: the strategy places the bubble, its label and
    // the tap label by the bubble's scaled size.
    const auto& icon = getIconSprite();
    speechStrategy->setBubbleScale(*icon, text, font, size, maxWidth);
    updateLabelDimentions(speechStrategy->computeLabelDimentions(*icon));
    getLabel()->setFontName(font);
    getLabel()->setFontSize(size);

    const Point centre = speechStrategy->computeBubblePosition(*icon, reference.get());
    // The bubble moves first, because the positions of the text and the tap label are read from
    // its new centre.
    icon->setPosition(centre);
    updateIconPosition(centre, speechStrategy->computeLabelPosition(*icon));
    tapToContinue->setPosition(speechStrategy->computeTapAnywhereToContinuePosition(*icon, *tapToContinue));
    placeTapCue();

    // The tap label stays hidden until the reveal step shows it; hasFinishedSpeaking reads this
    // visibility.
    tapToContinue->setVisible(false);
    tapCue->hide();
    tapCue->setWhat(text);
    // A new line may show the hand again, even if the last line's hand was dismissed.
    cueDismissed = false;
    preferVoices = prefer;
    updateVoices(voices);
    // The whole line at once; the same step queues this line's voices and
    // shows the tap label, hidden just above so the last line's never shows.
    streamText(text, characterStarts(text).size(), true);
}

void SpeechBubble::updateSpeech(const std::optional<std::string>& newText, int direction,
                                const std::shared_ptr<Node>& reference, const std::string& font, double size, double,
                                const std::optional<VoicesData::VoiceList>& voices)
{
    // Both shorter forms size the bubble without a width limit and do not prefer voices, so their
    // tap label is never silenced.
    updateSpeech(newText, direction, reference, font, size, BaseSpeechStrategy::NoMaxWidth, voices, false);
}

void SpeechBubble::updateSpeech(const std::optional<std::string>& newText, int direction,
                                const std::shared_ptr<Node>& reference, const std::string& font, double size,
                                const std::optional<VoicesData::VoiceList>& voices)
{
    updateSpeech(newText, direction, reference, font, size, BaseSpeechStrategy::NoMaxWidth, voices, false);
}

void SpeechBubble::updateDirection(int direction)
{
    std::unique_ptr<SpeechStrategy> next = getStrategyFrom(direction);
    // Codes outside 1 to 6 share the narrator's picture, so only a new picture is loaded.
    if (next->getDirection() != speechStrategy->getDirection()) {
        const auto& icon = getIconSprite();
        // The scale set for the old picture is kept across the texture change, so the bubble keeps
        // the size it was given.
        const double scaleX = icon->getScaleX();
        const double scaleY = icon->getScaleY();
        icon->setTexture(TextureCache::getSharedInstance().addImage(bubbleImagePath(next->getBubbleFileName())));
        icon->setScaleX(scaleX);
        icon->setScaleY(scaleY);
    }
    speechStrategy = std::move(next);
}

void SpeechBubble::updateVoices(const std::optional<VoicesData::VoiceList>& voices)
{
    const std::weak_ptr<SpeechBubble> weakBubble = weakAs<SpeechBubble>();
    // The line's number travels with the callback, so an end reported for an earlier line is
    // dropped.
    const std::uint64_t speech = speechNumber;
    // The player may report the end from another thread: the bubble's nodes
    // are touched only from the main queue.
    auto done = [weakBubble, speech] {
        MainQueue::getSharedInstance().async([weakBubble, speech] {
            if (auto bubble = weakBubble.lock()) {
                bubble->finishedSpeaking(speech);
            }
        });
    };
    voicesData = std::make_shared<VoicesData>(voices, std::weak_ptr<void>(weakBubble), std::move(done));
    voicesStarted = false;
}

void SpeechBubble::streamText(const std::string& string, std::size_t index, bool showTextImmediately)
{
    const std::size_t length = characterStarts(string).size();
    // The step past the last character ends streaming: "Hi" revealed from index 2 with
    // showTextImmediately shows the whole text, and one more step, at index 3, finds streaming
    // false and stops.
    streaming = index <= length;
    // The voices start and the tap label shows with the first character, or at once when the whole
    // text is shown; voicesStarted keeps the voices from being queued twice.
    if (index == 1 || showTextImmediately) {
        if (voiceEnabled && !voicesStarted && voicesData) {
            voicesStarted = true;
            QuorvaneCocosUtil::getSharedInstance().enqueueVoices(voicesData);
        }
        showTapToContinue();
    }
    if (!streaming) {
        return;
    }
    update(firstCharacters(string, index), static_cast<int>(getTag()), true);
    const std::weak_ptr<SpeechBubble> weakBubble = weakAs<SpeechBubble>();
    // The bubble is the request's target, so cancelPendingSteps can drop a step that is still
    // waiting; the weak capture lets a freed bubble end the chain.
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        weakBubble,
        [weakBubble, string, index] {
            if (auto bubble = weakBubble.lock()) {
                bubble->streamText(string, index + 1, false);
            }
        },
        RevealStepSeconds);
}

void SpeechBubble::showTapToContinue()
{
    tapToContinue->setVisible(true);
    // A speech that goes on by itself after its voices waits for no tap,
    // and one tapped away before its voices ended waits no more.
    if (isTapLabelSilenced() || cueDismissed) {
        tapCue->hide();
    } else {
        tapCue->show();
    }
}

void SpeechBubble::finishedSpeaking(std::uint64_t speech)
{
    // A report from an earlier line is ignored, once updateSpeech or onExit has raised the number.
    if (speech != speechNumber) {
        return;
    }
    showTapToContinue();
    // When tapping is ignored, the post waits SkipTapDelaySeconds; otherwise the delay is 0.
    const double delay =
        QuorvaneCocosUtil::getSharedInstance().isTapToContinueToBeIgnored() ? SkipTapDelaySeconds : 0.0;
    const std::weak_ptr<SpeechBubble> weakBubble = weakAs<SpeechBubble>();
    auto post = CallFunc::create([weakBubble] {
        if (auto bubble = weakBubble.lock()) {
            bubble->postFinishedSpeaking();
        }
    });
    auto sequence = Sequence::create({DelayTime::create(delay), post});
    sequence->setTag(kFinishedSpeakingActionTag);
    // Any earlier pending post is stopped, so only the latest one stays pending.
    stopActionByTag(kFinishedSpeakingActionTag);
    runAction(sequence);
}

void SpeechBubble::postFinishedSpeaking()
{
    if (!isRunning()) {
        return;
    }
    NotificationCenter::defaultCenter().postNotification(FinishedSpeakingNotification);
}

void SpeechBubble::cancelPendingSteps()
{
    // The new number makes older voice-end reports ignored; the waiting run loop steps and the
    // pending post are cancelled after it.
    ++speechNumber;
    RunLoop::getSharedInstance().cancelPreviousPerformRequests(weakAs<SpeechBubble>());
    stopActionByTag(kFinishedSpeakingActionTag);
}

void SpeechBubble::addToParent(Node& parent, int z)
{
    // The tap label and the hand join the parent beside the bubble, at the same z, not as its
    // children, which is why removeFromParentAndCleanup removes each of them itself.
    IconWithText::addToParent(parent, z);
    parent.addChild(tapToContinue, z);
    parent.addChild(tapCue, z);
}

bool SpeechBubble::isTapLabelSilenced() const
{
    // The tap label is silenced only when this line prefers voices and tapping is currently
    // ignored.
    return preferVoices && QuorvaneCocosUtil::getSharedInstance().isTapToContinueToBeIgnored();
}

void SpeechBubble::fadeTo(double opacity, double duration)
{
    // Tips take turns with the one bubble, each fading it at its own pace:
    // the latest fade decides, or a slow fade-out of the tip before would
    // outlast the next tip's fade-in and hide its words.
    for (Node* part : {static_cast<Node*>(getLabel().get()), static_cast<Node*>(getIconSprite().get())}) {
        if (part) {
            part->stopActionByTag(kBubbleFadeActionTag);
            auto fade = FadeTo::create(duration, opacity);
            fade->setTag(kBubbleFadeActionTag);
            part->runAction(fade);
        }
    }
    // Both fades with that tag are stopped before either is started again, so an older fade cannot
    // finish over the new one.
    tapToContinue->stopActionByTag(kTapLabelFadeActionTag);
    tapCue->stopActionByTag(kTapLabelFadeActionTag);
    // A silenced tap label and hand drop to 0 at once instead of fading.
    if (isTapLabelSilenced()) {
        tapToContinue->setOpacity(0.0);
        tapCue->setOpacity(0.0);
        return;
    }
    auto fade = FadeTo::create(duration, opacity);
    fade->setTag(kTapLabelFadeActionTag);
    tapToContinue->runAction(fade);
    // A bubble fading out was tapped away: its hand goes at once, so the
    // child sees the tap taken; fading in, the hand comes fully with it.
    if (opacity <= 0.0) {
        dismissTapCue();
        tapCue->setOpacity(0.0);
        return;
    }
    auto handFade = FadeTo::create(duration, opacity);
    handFade->setTag(kTapLabelFadeActionTag);
    tapCue->runAction(handFade);
}

void SpeechBubble::updateIconOpacity(double iconOpacity, double labelOpacity)
{
    IconWithText::updateIconOpacity(iconOpacity, labelOpacity);
    // Their fades are stopped so they do not override the opacities set here; a silenced tap label
    // and hand stay at 0.
    tapToContinue->stopActionByTag(kTapLabelFadeActionTag);
    tapToContinue->setOpacity(isTapLabelSilenced() ? 0.0 : labelOpacity);
    tapCue->stopActionByTag(kTapLabelFadeActionTag);
    tapCue->setOpacity(isTapLabelSilenced() ? 0.0 : labelOpacity);
    // A bubble hidden this way counts as tapped away, so its hand stays dismissed for the rest of
    // the line.
    if (labelOpacity <= 0.0) {
        dismissTapCue();
    }
}

bool SpeechBubble::hasFinishedSpeaking() const
{
    // This is true once the reveal step has shown the tap label, until the next updateSpeech hides
    // it.
    return tapToContinue->isVisible();
}

std::string SpeechBubble::fontName() const
{
    return FontUtil::StoryFont;
}

double SpeechBubble::fontSize() const
{
    return static_cast<double>(QuorvaneUtil::getSharedInstance().unitToFontSize(SpeechFontUnits));
}

std::shared_ptr<Node> SpeechBubble::getRootNode() const
{
    return getIconSprite();
}

void SpeechBubble::removeFromParentAndCleanup(bool cleanupChild)
{
    // The tap label and the hand exist only after initSpeechBubble, so each is checked first.
    if (tapToContinue) {
        tapToContinue->removeFromParentAndCleanup(cleanupChild);
    }
    if (tapCue) {
        tapCue->removeFromParentAndCleanup(cleanupChild);
    }
    IconWithText::removeFromParentAndCleanup(cleanupChild);
}

void SpeechBubble::onExit()
{
    // The voices are detached and stopped, and pending steps cancelled, so no earlier step acts on
    // a bubble that is leaving the scene.
    if (voicesData) {
        voicesData->removeTarget();
    }
    QuorvaneCocosUtil::getSharedInstance().stopVoices();
    cancelPendingSteps();
    IconWithText::onExit();
}

} // namespace quorvane
