#pragma once
// Reader of a grid walk: the target cell, each coordinate cut to a whole
// number, and a vertical offset in grid units.
#include "platform/engine/Point.h"
#include "story/frames/BaseDecoratedFrameData.h"

namespace quorvane {

class MoveFrameData : public BaseDecoratedFrameData {
public:
    static constexpr const char* PositionXKey = "positionX";
    static constexpr const char* PositionYKey = "positionY";
    static constexpr const char* OffsetYKey = "offsetY";

    using BaseDecoratedFrameData::BaseDecoratedFrameData;

    Point getPosition() const { return Point{double(readInt(PositionXKey)), double(readInt(PositionYKey))}; }
    double getOffsetY() const { return readFloat(OffsetYKey); }
};

} // namespace quorvane
