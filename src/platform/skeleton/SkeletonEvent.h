#pragma once
// One event key of an animation: when it fires, its name and integer value.
// Animations own their keys; listeners get a copy when the key is passed.
#include <string>

namespace quorvane {

struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    // Seconds from the start of the animation (of the loop).
    double time = 0.0;
};

} // namespace quorvane
