#pragma once
// The type codes of character events: what an event means, what its payload
// holds and which powers accept it. Plain integers travel in events and
// power lists; these names are how the code spells them. 19 and 23 are
// accepted by powers but raised by nothing, and are kept all the same.

namespace quorvane {

enum EventType : int {
    EventTypeNone = 0, // no event has it: a callback on 0 never fires
    EventTypeMoveTo = 1,
    EventTypeCountDown = 2,
    EventTypeFlyRandomly = 3,
    EventTypeWrongCandyEaten = 4,
    EventTypeBeforeReincarnate = 5,
    EventTypeAfterReincarnate = 6,
    EventTypeMoveStarted = 7,
    EventTypeMidJump = 8,
    EventTypeAfterMove = 9,
    EventTypeMoveEnded = 10,
    EventTypeStopMoving = 11,
    EventTypeStopAfterStep = 12,
    EventTypeOutOfBounds = 13,
    EventTypeHammerAttack = 14,
    EventTypeMaulAttack = 15,
    EventTypeWarHammerAttack = 16,
    EventTypeWarHammerThrown = 17,
    EventTypeSingleWarHammerAttack = 18,
    EventTypeShock = 19,
    EventTypePush = 20,
    EventTypePushedLeft = 21,
    EventTypePushedRight = 22,
    EventTypeSting = 23,
    EventTypeStung = 24,
    EventTypeSuperJump = 25,
    EventTypeEarthquake = 26,
    EventTypeSuperJumpEnded = 27,
    EventTypeThrowBranches = 28,
    EventTypeBranchesThrown = 29,
    EventTypeBranchesLanded = 30,
    EventTypeHypnotise = 31,
    EventTypeHypnotised = 32,
    EventTypeCreatePortal = 33,
    EventTypePortalsCreated = 34,
    EventTypeHealthChange = 35,
    EventTypeHealthChanged = 36,
    EventTypeDied = 37,
    EventTypeOpponentDefeated = 38,
    EventTypeChangeBadCharacter = 39,
    EventTypeAfterAppear = 40,
    EventTypeVictimRecovered = 41,
    EventTypeConsumeCandyAt = 42,
};

} // namespace quorvane
