#pragma once
// One key of a slot's colour timeline. Owned by SlotColorTimeline.
#include "platform/engine/Color.h"
#include "platform/skeleton/CurveType.h"

namespace quorvane {

struct ColorKeyframe {
    double time = 0.0;
    Color color = Color::white();
    CurveType curve = CurveType::Linear;
};

} // namespace quorvane
