/*
 * Builds and animates the tap cue. create sizes the hand sprite to a given height, may place
 * outlined words to its left, and leaves the cue hidden. show and hide set visibility on every
 * call, but they start or stop the pulse and log only when the showing flag changes; onEnter and
 * startPulse read that flag to keep the hand pulsing while the cue is shown.
 */
#include "story/speech/TapCue.h"

#include <spdlog/spdlog.h>

#include "platform/engine/Color.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/ActionEase.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/RepeatForever.h"
#include "platform/engine/actions/ScaleTo.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

namespace {
// The bubbles' dark rim, so the words read on light and dark scenes alike.
constexpr Color kOutline = Color::fromBytes(0x2d, 0x2a, 0x4a);
// Outline width against the font size: a 20-point label gets a 2.4-point outline.
constexpr double kOutlineShare = 0.12;
constexpr double kEaseRate = 2.0;
// The gap between words and hand, against the hand's width.
constexpr double kGapShare = 0.15;
} // namespace

std::shared_ptr<TapCue> TapCue::create(double handHeight, const std::string& what, const std::string& text,
                                       const std::string& fontName, double fontSize)
{
    auto cue = std::make_shared<TapCue>();
    cue->what = what;
    cue->hand = Sprite::create(HandImage);
    cue->hand->setTag(kHandTag);
    const double drawnHeight = cue->hand->getContentSize().height;
    // This scale makes the drawn hand handHeight tall; an image with zero height keeps scale 1
    // rather than being divided by zero.
    cue->handScale = drawnHeight > 0.0 ? handHeight / drawnHeight : 1.0;
    cue->hand->setScale(cue->handScale);
    cue->addChild(cue->hand);
    if (!text.empty()) {
        cue->label = Label::create(text, fontName, fontSize);
        cue->label->setColor(Color::white());
        cue->label->setOutlineColor(kOutline);
        cue->label->setOutlineWidth(fontSize * kOutlineShare);
        cue->addChild(cue->label);
        // Words left of the hand, the pair centred on the cue's position.
        const double handWidth = cue->hand->getContentSize().width * cue->handScale;
        const double labelWidth = cue->label->getContentSize().width;
        const double gap = handWidth * kGapShare;
        const double total = labelWidth + gap + handWidth;
        // Example: words 100 wide, a hand 40 wide and a gap of 6 give a total of 146. The words
        // centre at -23 and span -73 to 27; the hand centres at 53 and spans 33 to 73.
        cue->label->setPosition(Point{-total / 2.0 + labelWidth / 2.0, 0.0});
        cue->hand->setPosition(Point{total / 2.0 - handWidth / 2.0, 0.0});
    }
    cue->setVisible(false);
    return cue;
}

double TapCue::getWidth() const
{
    const double handWidth = hand ? hand->getContentSize().width * handScale : 0.0;
    if (!label) {
        return handWidth;
    }
    // The same sum as the layout in create: words, plus a gap of 0.15 of the hand, plus the hand.
    return label->getContentSize().width + handWidth * (1.0 + kGapShare);
}

void TapCue::show()
{
    setVisible(true);
    if (showing) {
        return;
    }
    showing = true;
    startPulse();
    spdlog::info(ShownLog, what);
}

void TapCue::hide()
{
    setVisible(false);
    if (!showing) {
        return;
    }
    showing = false;
    if (hand) {
        hand->stopActionByTag(kPulseActionTag);
        // The pulse may stop mid-press, so the resting size is put back.
        hand->setScale(handScale);
    }
    spdlog::info(HiddenLog, what);
}

void TapCue::onEnter()
{
    Node::onEnter();
    if (showing) {
        // A cue that was shown before it entered, or that enters again while shown, gets its pulse
        // started here.
        startPulse();
    }
}

void TapCue::startPulse()
{
    if (!hand) {
        return;
    }
    // Dropping an earlier pulse and resetting the scale keeps two pulses from stacking and makes
    // each press start from rest; one cycle lasts 0.3 + 0.3 + 0.35 = 0.95 s.
    hand->stopActionByTag(kPulseActionTag);
    hand->setScale(handScale);
    auto press = ActionEase::easeInOut(ScaleTo::create(PulseSeconds, handScale * PulseScale), kEaseRate);
    auto release = ActionEase::easeInOut(ScaleTo::create(PulseSeconds, handScale), kEaseRate);
    auto pulse = RepeatForever::create(Sequence::create({press, release, DelayTime::create(PulsePauseSeconds)}));
    pulse->setTag(kPulseActionTag);
    hand->runAction(pulse);
}

} // namespace quorvane
