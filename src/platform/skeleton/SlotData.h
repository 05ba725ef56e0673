#pragma once
// A slot as the skeleton file describes it: the bone its picture follows, the
// attachment it shows in the setup pose and its setup colour. Slots are
// listed in drawing order. Owned by SkeletonData.
#include <cstddef>
#include <string>

#include "platform/engine/Color.h"

namespace quorvane {

struct SlotData {
    std::string name;
    std::size_t bone = 0;
    // Empty: no attachment in the setup pose.
    std::string attachment;
    Color color = Color::white();
};

} // namespace quorvane
