#pragma once
// The fixture of the story tests: the shell's fixture (manual clock, tablet
// view 1024 x 768, silent audio, a bundle of our own) plus the seven bubble
// pictures (400 x 300, each its own colour), a voice "a" of 0.5 s and a
// "long" one of 1 s, and a fake text measurer that answers what the test
// sets and records what it was asked.
#include <string>
#include <vector>

#include "platform/engine/Size.h"
#include "shell/ShellTest.h"
#include "story/speech/BaseSpeechStrategy.h"
#include "story/speech/SpeechBubble.h"
#include "support/SoundFiles.h"

namespace quorvane {

class StoryTest : public ShellTest {
protected:
    static constexpr double kViewWidth = 1024.0;
    static constexpr double kViewHeight = 768.0;
    static constexpr int kBubbleWidth = 400;
    static constexpr int kBubbleHeight = 300;
    static constexpr double kLongVoiceSeconds = 1.0;

    struct Measured {
        std::string text;
        std::string fontName;
        double fontSize;
        double wrapWidth;
    };

    void SetUp() override
    {
        ShellTest::SetUp();
        const char* images[] = {"speech-without-pointer",   "speech-bubbles-left-down", "speech-bubbles-right-down",
                                "speech-bubbles-left-up",   "speech-bubbles-right-up",  "speech-bubbles-left-side",
                                "speech-bubbles-right-side"};
        int shade = 0;
        for (const char* image : images) {
            std::string path = SpeechBubble::BubbleIconPath;
            path.replace(path.find("%@"), 2, image);
            writeWebp(path, kBubbleWidth, kBubbleHeight, Color::fromBytes(200 + 8 * shade, 220, 240 - 8 * shade));
            ++shade;
        }
        test::writeWav(bundle / "Assets/audio/sounds/voiceOvers/a.wav", kVoiceSeconds);
        test::writeWav(bundle / "Assets/audio/sounds/voiceOvers/long.wav", kLongVoiceSeconds);
        BaseSpeechStrategy::setTextMeasurer(
            [this](const std::string& text, const std::string& font, double size, double wrap) {
                measured.push_back({text, font, size, wrap});
                return measuredSize;
            });
    }

    void TearDown() override
    {
        BaseSpeechStrategy::setTextMeasurer(nullptr);
        ShellTest::TearDown();
    }

    // What the fake measurer answers.
    Size measuredSize{200.0, 100.0};
    std::vector<Measured> measured;
};

} // namespace quorvane
