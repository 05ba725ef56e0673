#pragma once
// Reader of the fights: the attack event of the weapon, the life stage the
// hit leaves (both FrameCodes), and the duration.
#include "story/frames/BaseDecoratedFrameData.h"

namespace quorvane {

class BattleFrameData : public BaseDecoratedFrameData {
public:
    static constexpr const char* WeaponKey = "weapon";
    static constexpr const char* LifeKey = "life";
    static constexpr const char* InSecondsKey = "inSeconds";
    // "life" values of the first and second hits; any other is death.
    static constexpr int FirstHitLife = 30;
    static constexpr int SecondHitLife = 60;

    using BaseDecoratedFrameData::BaseDecoratedFrameData;

    // The hammer attack for an unknown weapon, or none.
    int getEventTypeFromWeapon() const;
    int getLifeStatus() const;
    double duration() const { return readFloat(InSecondsKey); }
};

} // namespace quorvane
