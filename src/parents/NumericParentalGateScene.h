#pragma once
// The parental gate that asks for five random digits written out as words
// ("THREE, ZERO, SEVEN, SEVEN, ONE") on a digit keypad. Five right digits
// call the success block 0.2 s later; a wrong fifth digit shakes the answer
// boxes and empties them for another try at the same digits. Made by
// ParentalGateBuilder; owned by the scene it is added to.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parents/BaseParentalGateScene.h"

namespace quorvane {

class IconWithText;

class NumericParentalGateScene : public BaseParentalGateScene {
public:
    static constexpr int DigitCount = 5;

    static constexpr std::int64_t NumberBackgroundTag = 2322;
    static constexpr std::int64_t FirstAnswerBoxTag = 761;
    static constexpr std::int64_t FirstKeyTag = 561;
    static constexpr std::int64_t ZeroKeyTag = 571;
    static constexpr std::int64_t DeleteKeyTag = 572;
    static constexpr std::int64_t CloseButtonTag = 2331;
    static constexpr int ForegroundZ = 3;
    static constexpr int CloseButtonZ = 4;
    // The delete key's argument.
    static constexpr int DeleteKeyArgument = 11;

    static constexpr const char* TitleText = "Grown-Ups Only!";
    static constexpr const char* PromptText = "Please enter the numbers";
    static constexpr const char* WordSeparator = ", ";
    static constexpr const char* ImagePath = "Assets/image/quorvane/parental_gate/numbers/%@.png";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/parental_gate/numbers/background.png";
    static constexpr const char* BlankIcon = "blank";
    static constexpr const char* CloseIcon = "X";

    // Layout in shares of the view (w, h).
    static constexpr double BackgroundY = 0.475;
    static constexpr double BackgroundHeight = 0.95;
    // The share of the panel's width its texts may take, inside its border.
    static constexpr double TextWidthShare = 0.86;
    static constexpr double TitleY = 0.85;
    static constexpr double PromptDrop = 1.0 / 12.0;
    static constexpr double WordsDrop = 2.0 / 14.0;
    static constexpr double BoxSpacing = 1.0 / 14.0;
    static constexpr double BoxDrop = 2.8 / 12.0;
    static constexpr double KeySpacing = 1.0 / 10.0;
    static constexpr double KeyTopRow = 0.48;
    static constexpr double KeyRowStep = 0.12;
    static constexpr double KeyBottomRow = 3.15;
    static constexpr double KeyScaleDown = 1.5;
    // The close button moves in from the corner by this share of its size.
    static constexpr double CloseInset = 0.1;

    static constexpr double SuccessDelaySeconds = 0.2;
    static constexpr double ShakeDelaySeconds = 0.2;
    static constexpr double ShakeSeconds = 0.25;
    static constexpr double ShakeAmplitudeDivisor = 75.0;
    static constexpr int ShakeCount = 10;

    // The English words of the digits 0 to 9 (the game's texts are English).
    static const std::array<const char*, 10> DigitWords;

    NumericParentalGateScene();
    ~NumericParentalGateScene() override;

    // The base's enter, then the background, labels, boxes, keypad and close button.
    void onEnter() override;
    void onExit() override;

    // The keypad's touch-toggle function; acts only when a touch begins (1).
    void onNumberTouched(int key, int isTouchStarted);
    // The close button's touch-toggle function.
    void onX(int isTouchStarted);
    // Shows the entered digits in their boxes and judges five of them.
    void showAnswer();
    void onSuccess();
    // The same as onSuccess (kept for callers of that name).
    void updateTouchProgress();

    // The five digits, words joined with ", ".
    static std::string wordsFor(const std::array<int, DigitCount>& digits);

    const std::array<int, DigitCount>& getNumbers() const { return numbers; }
    const std::vector<int>& getAnswers() const { return answers; }
    // The wrong entry is shaking and not yet cleared.
    bool isShaking() const { return shakingBoxes > 0; }
    // Five right digits stand: nothing more is taken.
    bool isSolved() const { return solved; }

private:
    void addNumberBackground();
    void addLabels();
    void addEmptyBoxes();
    void addDigits();
    void addXButton();
    std::shared_ptr<IconWithText> makeButton(const std::string& icon, const Point& position, int tag,
                                             int fontSize) const;
    IconWithText* answerBox(int index) const;
    void shakeWrongEntry();

    std::array<int, DigitCount> numbers{};
    std::vector<int> answers;
    int shakingBoxes = 0;
    bool solved = false;
};

} // namespace quorvane
