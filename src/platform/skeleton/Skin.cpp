/*
 * Keeps a skin's attachments in a map keyed by slot index and attachment name, so each pair holds
 * at most one attachment.
 */
#include "platform/skeleton/Skin.h"

namespace quorvane {

Skin::Skin(std::string skinName) : name(std::move(skinName))
{}

bool Skin::addAttachment(std::size_t slot, Attachment attachment)
{
    Key key{slot, attachment.name};
    // On a duplicate key, emplace leaves the existing attachment in place and returns false.
    return attachments.emplace(std::move(key), std::move(attachment)).second;
}

const Attachment* Skin::getAttachment(std::size_t slot, const std::string& attachmentName) const
{
    const auto found = attachments.find(Key{slot, attachmentName});
    return found == attachments.end() ? nullptr : &found->second;
}

} // namespace quorvane
