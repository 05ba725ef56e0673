#pragma once
// A slot of one skeleton instance: the attachment it shows now (by name, so
// a skin change can find the same name in the new skin) and its colour.
// Owned by its Skeleton.
#include <string>

#include "platform/engine/Color.h"
#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/SlotData.h"

namespace quorvane {

class Slot {
public:
    explicit Slot(const SlotData& slotData) : data(&slotData), color(slotData.color) {}

    const SlotData& getData() const { return *data; }
    // Nullptr when the slot shows nothing.
    const Attachment* getAttachment() const { return attachment; }
    const std::string& getAttachmentName() const { return attachmentName; }
    // The skeleton resolves names to attachments; see Skeleton::setSlotAttachment.
    void setAttachment(const std::string& name, const Attachment* resolved)
    {
        attachmentName = name;
        attachment = resolved;
    }
    const Color& getColor() const { return color; }
    void setColor(const Color& value) { color = value; }

private:
    const SlotData* data;
    std::string attachmentName;
    const Attachment* attachment = nullptr;
    Color color;
};

} // namespace quorvane
