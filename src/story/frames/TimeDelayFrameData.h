#pragma once
// Reader of a pause in the story: how many seconds to wait.
#include "story/frames/BaseDecoratedFrameData.h"

namespace quorvane {

class TimeDelayFrameData : public BaseDecoratedFrameData {
public:
    static constexpr const char* InSecondsKey = "inSeconds";

    using BaseDecoratedFrameData::BaseDecoratedFrameData;

    double duration() const { return readFloat(InSecondsKey); }
};

} // namespace quorvane
