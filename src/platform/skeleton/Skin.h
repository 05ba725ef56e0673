#pragma once
// A named set of attachments, each known by its slot and its name within the
// slot. The skin "default" is always in use; another skin chosen on a
// skeleton is searched before it. Owned by SkeletonData.
#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "platform/skeleton/Attachment.h"

namespace quorvane {

class Skin {
public:
    static constexpr const char* kDefaultName = "default";
    using Key = std::pair<std::size_t, std::string>;

    explicit Skin(std::string skinName);

    const std::string& getName() const { return name; }
    // False when the slot already has an attachment of that name.
    bool addAttachment(std::size_t slot, Attachment attachment);
    // Nullptr when the skin has no such attachment for the slot.
    const Attachment* getAttachment(std::size_t slot, const std::string& attachmentName) const;
    const std::map<Key, Attachment>& getAttachments() const { return attachments; }

private:
    std::string name;
    std::map<Key, Attachment> attachments;
};

} // namespace quorvane
