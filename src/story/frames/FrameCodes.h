#pragma once
// The character codes that story files name in words and the frame readers
// turn into numbers: the attack event of a weapon and the life stage of a
// hit. The characters give these codes their meaning; the readers only need
// the numbers. The state a story character is made in is CharacterState's.
namespace quorvane {

struct FrameCodes {
    // Attack events of the weapons ("weapon").
    static constexpr int EventTypeHammerAttack = 14;
    static constexpr int EventTypeMaulAttack = 15;
    static constexpr int EventTypeWarHammerAttack = 16;
    static constexpr int EventTypeSingleWarHammerAttack = 18;

    // Life stages ("life").
    static constexpr int LifeStatusFirstHit = 0;
    static constexpr int LifeStatusSecondHit = 1;
    static constexpr int LifeStatusDead = 2;
};

} // namespace quorvane
