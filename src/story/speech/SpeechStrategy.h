#pragma once
// How a speech bubble looks and where it goes for one SpeechDirection: its
// picture (pointer towards the speaker), its size fitted to the text, the
// box of its text, its place beside the speaker kept on screen, and where
// the text and the "Tap To Continue" label sit in it. Pure geometry on the
// nodes it is given; only setBubbleScale changes anything (the bubble's
// scales). The speech bubble owns one and swaps it when the direction changes.
#include <string>

#include "platform/engine/Point.h"
#include "platform/engine/Size.h"

namespace quorvane {

class Node;

class SpeechStrategy {
public:
    virtual ~SpeechStrategy() = default;

    virtual Size computeLabelDimentions(const Node& bubble) const = 0;
    // `maxWidth` is a percent of the view width; -1 for none.
    virtual void setBubbleScale(Node& bubble, const std::string& text, const std::string& fontName, double fontSize,
                                double maxWidth) const = 0;
    virtual std::string getBubbleFileName() const = 0;
    // The bubble's centre; without a reference, a place near the top of the view.
    virtual Point computeBubblePosition(const Node& bubble, const Node* reference) const = 0;
    virtual int getDirection() const = 0;
    virtual Point computeTapAnywhereToContinuePosition(const Node& bubble, const Node& tapLabel) const = 0;
    virtual Point computeLabelPosition(const Node& bubble) const = 0;
};

} // namespace quorvane
