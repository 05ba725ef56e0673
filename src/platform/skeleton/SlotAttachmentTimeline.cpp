/*
 * Sets a slot's attachment from the key found at a time by the shared keyframe search; the
 * skeleton resolves the name.
 */
#include "platform/skeleton/SlotAttachmentTimeline.h"

#include "platform/skeleton/KeyframeSearch.h"
#include "platform/skeleton/Skeleton.h"

namespace quorvane {

SlotAttachmentTimeline::SlotAttachmentTimeline(std::size_t slotIndex, std::vector<AttachmentKeyframe> frames)
    : slot(slotIndex), keys(std::move(frames))
{}

void SlotAttachmentTimeline::apply(Skeleton& skeleton, double time) const
{
    const auto at = KeyframeSearch::find(keys, time);
    if (!at) {
        return;
    }
    const AttachmentKeyframe& key = keys[at->key];
    // An out-of-range slot is ignored. The name is only set when it differs, so a held key does
    // not resolve it again every frame.
    if (slot < skeleton.getSlots().size() && skeleton.getSlots()[slot].getAttachmentName() != key.name) {
        skeleton.setSlotAttachment(slot, key.name);
    }
}

} // namespace quorvane
