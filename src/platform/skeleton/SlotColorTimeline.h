#pragma once
// The colour keys of one slot over an animation. Owned by its Animation.
#include <cstddef>
#include <vector>

#include "platform/skeleton/ColorKeyframe.h"

namespace quorvane {

class Skeleton;

class SlotColorTimeline {
public:
    SlotColorTimeline(std::size_t slotIndex, std::vector<ColorKeyframe> frames);

    std::size_t getSlot() const { return slot; }
    const std::vector<ColorKeyframe>& getKeys() const { return keys; }

    // Tints the slot for `time`, moving its colour by `alpha`; nothing before
    // the first key.
    void apply(Skeleton& skeleton, double time, double alpha) const;

private:
    std::size_t slot;
    std::vector<ColorKeyframe> keys;
};

} // namespace quorvane
