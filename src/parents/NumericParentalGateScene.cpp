/*
 * Draws a parental gate that asks for five random digits spelled as words and checks what is typed
 * on a keypad. onEnter builds the panel, then the labels (which also draw the digits), the answer
 * boxes, the keypad and the close button; the close button needs the panel to find its corner.
 * Each key press changes answers, and showAnswer redraws the boxes and judges a full entry. A
 * right entry sets solved and calls success later through the run loop. A wrong one empties
 * answers and shakes the boxes, counted in shakingBoxes until each has cleared.
 */
#include "parents/NumericParentalGateScene.h"

#include <any>

#include <spdlog/spdlog.h>

#include "data/util/QuorvaneRandom.h"
#include "platform/engine/Label.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Shake.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

const std::array<const char*, 10> NumericParentalGateScene::DigitWords = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                                                          "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};

NumericParentalGateScene::NumericParentalGateScene() = default;

NumericParentalGateScene::~NumericParentalGateScene()
{
    // A gate still on screen at exit goes after the log has shut down.
    if (auto* logger = spdlog::default_logger_raw()) {
        logger->info("Delloac now!");
    }
}

void NumericParentalGateScene::onEnter()
{
    BaseParentalGateScene::onEnter();
    addNumberBackground();
    addLabels();
    addEmptyBoxes();
    addDigits();
    addXButton();
}

void NumericParentalGateScene::onExit()
{
    answers.clear();
    shakingBoxes = 0;
    BaseParentalGateScene::onExit();
}

// Joins one word per digit with ", ": {3, 0, 7, 7, 1} gives "THREE, ZERO, SEVEN, SEVEN, ONE". A
// digit outside 0 to 9 adds an empty word but keeps its separator.
std::string NumericParentalGateScene::wordsFor(const std::array<int, DigitCount>& digits)
{
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0) {
            text += WordSeparator;
        }
        const int digit = digits[i];
        text += digit >= 0 && digit <= 9 ? DigitWords[static_cast<std::size_t>(digit)] : "";
    }
    return text;
}

// --- building ---

void NumericParentalGateScene::addNumberBackground()
{
    // Scales the panel to half the view's width and 95% of its height, centred at 47.5% of the
    // height. On 1024 x 768 it spans 512 x 729.6, centred at (512, 364.8). A texture with no size
    // stays unscaled.
    const Size view = getWinSize();
    auto background = Sprite::create(BackgroundImage);
    background->setPosition(Point{view.width / 2.0, view.height * BackgroundY});
    const Size size = background->getContentSize();
    if (size.width > 0.0 && size.height > 0.0) {
        background->setScaleX(view.width / (2.0 * size.width));
        background->setScaleY(view.height * BackgroundHeight / size.height);
    }
    background->setTag(NumberBackgroundTag);
    addChild(background);
}

void NumericParentalGateScene::addLabels()
{
    const Size view = getWinSize();
    const std::string font = FontUtil::numericParentalGateFont();
    const double titleY = view.height * TitleY;
    // Wider words than the panel holds (five long digit names in a wide
    // font) are drawn smaller rather than over the panel's edges.
    const double widest = view.width / 2.0 * TextWidthShare;
    // Each label is centred horizontally. On a 1024-wide view widest is 440.32, so a 600-wide line
    // is scaled to about 0.73.
    auto addLabel = [&](const std::string& text, int size, double y) {
        auto label = Label::create(text, font, size);
        label->setColor(Color::white());
        label->setPosition(Point{view.width / 2.0, y});
        const double width = label->getContentSize().width;
        if (width > widest) {
            label->setScale(widest / width);
        }
        addChild(label, ForegroundZ);
    };
    addLabel(TitleText, FontUtil::largeFontSize(), titleY);
    addLabel(PromptText, FontUtil::mediumFontSize(), titleY - view.height * PromptDrop);

    // The shared random source: seeded unpredictably in the game, so each gate asks a new code.
    QuorvaneRandom& random = QuorvaneRandom::getSharedInstance();
    // The digits are drawn afresh on every enter, and the answer boxes are judged against these
    // values.
    for (int& digit : numbers) {
        digit = random.randomBetween(0, 9);
    }
    addLabel(wordsFor(numbers), FontUtil::mediumFontSize(), titleY - view.height * WordsDrop);
}

std::shared_ptr<IconWithText> NumericParentalGateScene::makeButton(const std::string& icon, const Point& position,
                                                                   int tag, int fontSize) const
{
    // Callers passing a font size (the answer boxes) get black text; those passing 0 (the keys and
    // close button) get white.
    return IconWithText::create("", FontUtil::numericParentalGateFont(), fontSize, position, tag,
                                fontSize > 0 ? Color::black() : Color::white(), icon, ImagePath, Point{0.0, 0.0});
}

void NumericParentalGateScene::addEmptyBoxes()
{
    const Size view = getWinSize();
    answers.clear();
    for (int k = 0; k < DigitCount; ++k) {
        // Box k sits (k - 2)/14 of the width from the centre. On a 1024-wide view box 0 is at x ≈
        // 365.7 and box 4 at ≈ 658.3, all at 0.85 - 0.233 of the height.
        const Point at{view.width / 2.0 + (k - 2) * view.width * BoxSpacing,
                       view.height * TitleY - view.height * BoxDrop};
        auto box = makeButton(BlankIcon, at, static_cast<int>(FirstAnswerBoxTag + k), FontUtil::smallFontSize());
        box->addToParent(*this, ForegroundZ);
    }
}

void NumericParentalGateScene::addDigits()
{
    const Size view = getWinSize();
    const auto gate = weakSelf<NumericParentalGateScene>();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Keys are numbered 1 to 12 over four rows of three. Position 10, the bottom-left
            // slot, stays empty; 11 becomes the zero key (tag 571) and 12 the delete key (tag
            // 572).
            const int position = 3 * r + c + 1;
            if (position == 10) {
                continue;
            }
            // The bottom row sits 3.15 steps down instead of 3. On a 768-high view row 0 is at y =
            // 368.64 and the bottom row at about 78.3.
            const double row = r == 3 ? KeyBottomRow : static_cast<double>(r);
            const Point at{view.width / 2.0 + (c - 1) * view.width * KeySpacing,
                           view.height * KeyTopRow - view.height * KeyRowStep * row};
            auto key = makeButton(std::to_string(position), at, static_cast<int>(FirstKeyTag + 3 * r + c), 0);
            // The argument is what onNumberTouched receives: the digit for positions 1 to 9, 0 for
            // position 11, DeleteKeyArgument for position 12.
            key->setArgument(position <= 9 ? position : (position == 11 ? 0 : DeleteKeyArgument));
            key->setTouchSelectorTarget(sharedAs<Node>());
            key->setTouchToggleSelector([gate](const std::any& argument, int state) {
                const int* value = std::any_cast<int>(&argument);
                if (auto self = gate.lock(); self && value != nullptr) {
                    self->onNumberTouched(*value, state);
                }
            });
            key->scaleDownBy(KeyScaleDown);
            key->addToParent(*this, ForegroundZ);
        }
    }
}

void NumericParentalGateScene::addXButton()
{
    auto background = getChildByTag(NumberBackgroundTag);
    if (!background) {
        return;
    }
    const Size size = background->getContentSize();
    // The panel's top-right corner. With the panel at half the view width this is (0.75 w, 0.95
    // h).
    const Point corner{getWinSize().width / 2.0 + size.width * background->getScaleX() / 2.0,
                       background->getPosition().y + size.height * background->getScaleY() / 2.0};
    auto close = makeButton(CloseIcon, corner, static_cast<int>(CloseButtonTag), 0);
    const Sprite& icon = *close->getIconSprite();
    const double width = icon.getContentSize().width * icon.getScaleX();
    const double height = icon.getContentSize().height * icon.getScaleY();
    // Moves the icon left and down from that corner by 10% of its scaled size.
    close->updateIconPosition(Point{corner.x - width * CloseInset, corner.y - height * CloseInset}, Point{0.0, 0.0});
    const auto gate = weakSelf<NumericParentalGateScene>();
    close->setTouchSelectorTarget(sharedAs<Node>());
    close->setTouchToggleSelector([gate](const std::any&, int state) {
        if (auto self = gate.lock()) {
            self->onX(state);
        }
    });
    close->addToParent(*this, CloseButtonZ);
}

// --- input ---

void NumericParentalGateScene::onNumberTouched(int key, int isTouchStarted)
{
    if (isTouchStarted != 1) {
        return;
    }
    // The bleep plays for every started touch, even one the checks below then ignore.
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    // While a wrong entry shakes its boxes are about to be emptied, and once
    // the right digits stand the success is on its way: nothing may change.
    if (solved || isShaking()) {
        return;
    }
    if (key == DeleteKeyArgument) {
        if (!answers.empty()) {
            answers.pop_back();
        }
    } else {
        if (answers.size() >= static_cast<std::size_t>(DigitCount) || key < 0 || key > 9) {
            return;
        }
        answers.push_back(key);
    }
    showAnswer();
}

void NumericParentalGateScene::onX(int isTouchStarted)
{
    if (isTouchStarted != 1) {
        return;
    }
    if (solved) {
        // Success is already called (or about to be); failure must never follow.
        QuorvaneCocosUtil::getSharedInstance().playBleep();
        return;
    }
    handleExitButtonClicked();
}

IconWithText* NumericParentalGateScene::answerBox(int index) const
{
    return dynamic_cast<IconWithText*>(getChildByTag(FirstAnswerBoxTag + index).get());
}

void NumericParentalGateScene::showAnswer()
{
    bool right = true;
    const int count = static_cast<int>(answers.size());
    // Fills the boxes left to right. right stays true only while each entered digit matches
    // numbers at the same place.
    for (int i = 0; i < count && i < DigitCount; ++i) {
        if (IconWithText* box = answerBox(i)) {
            box->getLabel()->setString(std::to_string(answers[static_cast<std::size_t>(i)]));
        }
        right = right && answers[static_cast<std::size_t>(i)] == numbers[static_cast<std::size_t>(i)];
    }
    // With fewer than five digits the box after the last one is emptied; this is what makes a
    // delete show, so deleting the third of three clears box 2. Nothing is judged until the fifth
    // digit.
    if (count < DigitCount) {
        if (IconWithText* box = answerBox(count)) {
            box->getLabel()->setString("");
        }
        return;
    }
    if (right) {
        // Set at once so keys and the close button stop acting during the 0.2 s wait. The callback
        // also checks isRunning, so a gate that has left the scene calls no success.
        solved = true;
        // The run loop, not an engine action: it fires while the director is
        // paused, and it holds the gate weakly.
        const auto gate = weakSelf<NumericParentalGateScene>();
        RunLoop::getSharedInstance().performSelectorAfterDelay(
            gate,
            [gate] {
                if (auto self = gate.lock(); self && self->isRunning()) {
                    self->onSuccess();
                }
            },
            SuccessDelaySeconds);
        return;
    }
    shakeWrongEntry();
}

void NumericParentalGateScene::shakeWrongEntry()
{
    // The entry is emptied at once, but each box keeps its digit until its own delay and shake end
    // 0.45 s later and clear the label. Keys stay locked meanwhile because shakingBoxes counts the
    // boxes still moving.
    answers.clear();
    const Point amplitude{getWinSize().width / ShakeAmplitudeDivisor, 0.0};
    const auto gate = weakSelf<NumericParentalGateScene>();
    for (int i = 0; i < DigitCount; ++i) {
        IconWithText* box = answerBox(i);
        if (box == nullptr) {
            continue;
        }
        ++shakingBoxes;
        const std::weak_ptr<Label> label = box->getLabel();
        box->getIconSprite()->runAction(
            Sequence::create({DelayTime::create(ShakeDelaySeconds),
                              Shake::create(ShakeSeconds, amplitude, true, ShakeCount), CallFunc::create([gate, label] {
                                  if (auto caption = label.lock()) {
                                      caption->setString("");
                                  }
                                  // The count never drops below zero, so a shake ending after
                                  // onExit reset it leaves it at 0.
                                  if (auto self = gate.lock(); self && self->shakingBoxes > 0) {
                                      --self->shakingBoxes;
                                  }
                              })}));
    }
}

void NumericParentalGateScene::onSuccess()
{
    callSuccess();
}

void NumericParentalGateScene::updateTouchProgress()
{
    onSuccess();
}

} // namespace quorvane
