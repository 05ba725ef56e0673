#pragma once
// The character codes that story files name in words and the frame readers
// turn into numbers: the state a story character is made in, the attack
// event of a weapon and the life stage of a hit. The characters give these
// codes their meaning; the readers only need the numbers.
namespace quorvane {

struct FrameCodes {
    // States ("state"): the same code means different poses for different characters.
    static constexpr int StateUnknown = -1;
    static constexpr int StateHappy = 0;
    static constexpr int StateSad = 0;
    static constexpr int StateMysterious = 0;
    static constexpr int StateTiedUp = 1;
    static constexpr int StateAttack = 1;
    static constexpr int StateRevealed = 1;
    static constexpr int StateDoingMagic = 2;
    static constexpr int StateAtPeace = 3;
    static constexpr int StateTrapped = 3;
    static constexpr int StateLookingRight = 4;
    static constexpr int StateSurprised = 4;
    static constexpr int StateProtected = 5;
    static constexpr int StateProtectedDry = 6;
    static constexpr int StateDetermined = 7;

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
