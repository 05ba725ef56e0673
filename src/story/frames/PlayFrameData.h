#pragma once
// Reader of the frames that start or stop a character's repeating
// animation (random walks and flights): "command" "Stop" stops it.
#include "story/frames/BaseDecoratedFrameData.h"

namespace quorvane {

class PlayFrameData : public BaseDecoratedFrameData {
public:
    static constexpr const char* StopCommand = "Stop";

    using BaseDecoratedFrameData::BaseDecoratedFrameData;

    bool isAnimationToBeStopped() const { return isCommandEqualTo(StopCommand); }
};

} // namespace quorvane
