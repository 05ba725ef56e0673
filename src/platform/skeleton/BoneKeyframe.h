#pragma once
// One key of a bone timeline: a time and one or two values (an angle in x
// for rotation; x and y for translation and scale). Owned by BoneTimeline.
#include "platform/skeleton/CurveType.h"

namespace quorvane {

struct BoneKeyframe {
    double time = 0.0;
    double x = 0.0;
    double y = 0.0;
    CurveType curve = CurveType::Linear;
};

} // namespace quorvane
