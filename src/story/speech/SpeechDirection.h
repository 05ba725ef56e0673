#pragma once
// Where a speech bubble sits beside its speaker, by the side its pointer
// points to; story frames name it in words ("Left-Down"). 0 is narration:
// no pointer. The codes are shared by the frames, the bubble and its
// placement strategies.
namespace quorvane {

enum SpeechDirection : int {
    SpeechDirectionNarrate = 0,
    SpeechDirectionLeftDown = 1,
    SpeechDirectionRightDown = 2,
    SpeechDirectionLeftUp = 3,
    SpeechDirectionRightUp = 4,
    SpeechDirectionLeftSide = 5,
    SpeechDirectionRightSide = 6,
};

} // namespace quorvane
