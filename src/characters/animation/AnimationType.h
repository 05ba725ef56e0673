#pragma once
// The kinds of animation a skeleton character registers: idle loops (a track
// each), damage stages (chosen by life status), actions played by name and
// the surprise. 2 and 4 are not used.

namespace quorvane {

enum AnimationType : int {
    AnimationTypeIdle = 0,
    AnimationTypeDamage = 1,
    AnimationTypeAction = 3,
    AnimationTypeSurprise = 5,
};

} // namespace quorvane
