#pragma once
// The attachment keys of one slot over an animation. Owned by its Animation.
#include <cstddef>
#include <vector>

#include "platform/skeleton/AttachmentKeyframe.h"

namespace quorvane {

class Skeleton;

class SlotAttachmentTimeline {
public:
    SlotAttachmentTimeline(std::size_t slotIndex, std::vector<AttachmentKeyframe> frames);

    std::size_t getSlot() const { return slot; }
    const std::vector<AttachmentKeyframe>& getKeys() const { return keys; }

    // Shows the attachment of the last key at or before `time`; nothing
    // before the first key. Attachments do not blend: any alpha sets them.
    void apply(Skeleton& skeleton, double time) const;

private:
    std::size_t slot;
    std::vector<AttachmentKeyframe> keys;
};

} // namespace quorvane
