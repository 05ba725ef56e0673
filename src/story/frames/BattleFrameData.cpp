/*
 * Maps a battle frame's weapon word and life number to FrameCodes, using an exact-match table for
 * the weapon and a switch for the life.
 */
#include "story/frames/BattleFrameData.h"

#include <array>
#include <utility>

#include "story/frames/FrameCodes.h"

namespace quorvane {

namespace {
constexpr std::array<std::pair<const char*, int>, 4> kWeapons{{
    {"Hammer", FrameCodes::EventTypeHammerAttack},
    {"Maul", FrameCodes::EventTypeMaulAttack},
    {"WarHammer", FrameCodes::EventTypeWarHammerAttack},
    {"SingleWarHammer", FrameCodes::EventTypeSingleWarHammerAttack},
}};
} // namespace

int BattleFrameData::getEventTypeFromWeapon() const
{
    if (const std::optional<std::string> weapon = readString(WeaponKey)) {
        // Matching is exact and case-sensitive, so "hammer" falls through to the hammer default.
        for (const auto& [word, code] : kWeapons) {
            if (*weapon == word) {
                return code;
            }
        }
    }
    return FrameCodes::EventTypeHammerAttack;
}

int BattleFrameData::getLifeStatus() const
{
    // life is truncated to an int first, so 30.7 counts as the first hit, and an absent life reads
    // as 0, which means death.
    switch (readInt(LifeKey)) {
    case FirstHitLife:
        return FrameCodes::LifeStatusFirstHit;
    case SecondHitLife:
        return FrameCodes::LifeStatusSecondHit;
    default:
        return FrameCodes::LifeStatusDead;
    }
}

} // namespace quorvane
