#pragma once
// Damage stages of a character, also the payload of a health change.
// LifeStatusAny marks animations tied to no stage; matching is exact.

namespace quorvane {

enum LifeStatus : int {
    LifeStatusFirstHit = 0,
    LifeStatusSecondHit = 1,
    LifeStatusDead = 2,
    LifeStatusAny = 3,
};

} // namespace quorvane
