/*
 * Tints a slot by blending between the two colour keys around a time, shaped by the key's curve,
 * and moves the slot's current colour toward that result by alpha.
 */
#include "platform/skeleton/SlotColorTimeline.h"

#include "platform/skeleton/KeyframeSearch.h"
#include "platform/skeleton/Skeleton.h"

namespace quorvane {

namespace {

// Each channel is interpolated linearly. For example, with a fraction of 0.25, r going from 0 to 1
// gives 0.25.
Color mix(const Color& from, const Color& to, double fraction)
{
    return {from.r + (to.r - from.r) * fraction, from.g + (to.g - from.g) * fraction,
            from.b + (to.b - from.b) * fraction, from.a + (to.a - from.a) * fraction};
}

} // namespace

SlotColorTimeline::SlotColorTimeline(std::size_t slotIndex, std::vector<ColorKeyframe> frames)
    : slot(slotIndex), keys(std::move(frames))
{}

void SlotColorTimeline::apply(Skeleton& skeleton, double time, double alpha) const
{
    const auto at = KeyframeSearch::find(keys, time);
    if (!at || slot >= skeleton.getSlots().size()) {
        return;
    }
    const ColorKeyframe& from = keys[at->key];
    const Color keyed = mix(from.color, keys[at->next].color, KeyframeSearch::shape(from.curve, at->fraction));
    Slot& target = skeleton.getSlots()[slot];
    // An alpha of 1 or more replaces the colour outright. A smaller alpha only moves toward it:
    // for example, a current a of 1, a keyed a of 0 and an alpha of 0.5 give 0.5.
    target.setColor(alpha >= 1.0 ? keyed : mix(target.getColor(), keyed, alpha));
}

} // namespace quorvane
