#pragma once
// A named event an animation can announce, with its default integer value.
// Owned by SkeletonData.
#include <string>

namespace quorvane {

struct EventData {
    std::string name;
    int intValue = 0;
};

} // namespace quorvane
