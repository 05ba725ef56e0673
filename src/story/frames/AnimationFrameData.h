/*
 * Typed accessors over one animation frame, each a single read of one key through the base
 * reader's defaults. An absent number reads as 0, an absent flag as false and an absent name as
 * nothing.
 */
#pragma once
// Reader of the sprite and character animations: timings, counts, angles,
// positions (as given, not cut to whole numbers), the skeleton animation's
// name, flags, and the portal positions handed on unread.
#include <optional>
#include <string>

#include "configuration/json/value.h"
#include "platform/engine/Point.h"
#include "story/frames/BaseDecoratedFrameData.h"

namespace quorvane {

class AnimationFrameData : public BaseDecoratedFrameData {
public:
    static constexpr const char* InSecondsKey = "inSeconds";
    static constexpr const char* BlinksKey = "blinks";
    static constexpr const char* OpacityKey = "opacity";
    static constexpr const char* AngleKey = "angle";
    static constexpr const char* AnimationNameKey = "animationName";
    static constexpr const char* PositionXKey = "positionX";
    static constexpr const char* PositionYKey = "positionY";
    static constexpr const char* OffsetYKey = "offsetY";
    static constexpr const char* RatioKey = "ratio";
    static constexpr const char* IsInvertedKey = "isInverted";
    static constexpr const char* DirectionKey = "direction";
    static constexpr const char* XDirection = "X";
    static constexpr const char* LoopKey = "loop";
    static constexpr const char* PortalPositionsKey = "portalPositions";

    using BaseDecoratedFrameData::BaseDecoratedFrameData;

    // Seconds; 0 when inSeconds is absent.
    double duration() const { return readFloat(InSecondsKey); }
    // Truncated toward zero like every int read, so "2.9" blinks reads as 2.
    int blinks() const { return readInt(BlinksKey); }
    // Read as a plain int, 0 when absent, with no clamping to an opacity range.
    int getOpacity() const { return readInt(OpacityKey); }
    // Degrees.
    double getAngle() const { return readFloat(AngleKey); }
    std::optional<std::string> getAnimationName() const { return readString(AnimationNameKey); }
    // Each coordinate defaults to 0 on its own, so a frame with only positionX gives the point (x,
    // 0).
    Point getPosition() const { return Point{readFloat(PositionXKey), readFloat(PositionYKey)}; }
    double getPositionY() const { return readFloat(PositionYKey); }
    double getOffsetY() const { return readFloat(OffsetYKey); }
    double getRatio() const { return readFloat(RatioKey); }
    bool isInverted() const { return readBool(IsInvertedKey); }
    // Compares the whole string, so only exactly "X" is true; an absent direction is nullopt and
    // compares false.
    bool getIsXDirection() const { return readString(DirectionKey) == XDirection; }
    bool isAnimationLooped() const { return readBool(LoopKey); }
    // Raw value, not converted.
    std::optional<json::value> getPortalPositions() const;
};

} // namespace quorvane
