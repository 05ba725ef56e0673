#pragma once
// The narrator's bubble: no pointer; it stands on its reference's own place
// (a narrating bubble refers to itself, so it stays where it is).
// Made by the speech bubble for its direction code.
#include "story/speech/BaseSpeechStrategy.h"

namespace quorvane {

class NarrateSpeechStrategy : public BaseSpeechStrategy {
public:
    static constexpr const char* BubbleImage = "speech-without-pointer";

    NarrateSpeechStrategy();

    double getYOffset() const override;
};

} // namespace quorvane
