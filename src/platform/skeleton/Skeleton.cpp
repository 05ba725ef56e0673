/*
 * Builds one posable instance from shared SkeletonData: a Bone and a Slot for each data entry, in
 * data order, so their indices match the data's. Bones' local values, set by the setup pose or by
 * timelines, become world transforms in updateWorldTransform. That pass must run before
 * computeWorldVertices or getBounds read them. Attachments are looked up in the chosen skin and
 * then in the default skin, and setSkin re-resolves what each slot shows. Missing names are logged
 * unless the data is empty.
 */
#include "platform/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

namespace quorvane {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> skeletonData) : data(std::move(skeletonData))
{
    bones.reserve(data->getBones().size());
    for (const auto& boneData : data->getBones()) {
        bones.emplace_back(boneData);
    }
    slots.reserve(data->getSlots().size());
    for (const auto& slotData : data->getSlots()) {
        slots.emplace_back(slotData);
    }
    // Slots and world transforms are set here, so a new skeleton can be measured and drawn at
    // once.
    setSlotsToSetupPose();
    updateWorldTransform();
}

void Skeleton::logMissing(const char* what, const std::string& name) const
{
    // An empty skeleton stands for a file whose failure was logged already.
    if (!data->isEmpty()) {
        spdlog::warn("The skeleton {} has no {} \"{}\"", data->getSourceName(), what, name);
    }
}

Bone* Skeleton::findBone(const std::string& name)
{
    const auto index = data->findBone(name);
    return index ? &bones[*index] : nullptr;
}

Slot* Skeleton::findSlot(const std::string& name)
{
    const auto index = data->findSlot(name);
    return index ? &slots[*index] : nullptr;
}

void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (auto& bone : bones) {
        bone.setToSetupPose();
    }
}

void Skeleton::setSlotsToSetupPose()
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        slot.setColor(slot.getData().color);
        const std::string& name = slot.getData().attachment;
        // An empty setup name shows nothing without a lookup. A name found in neither skin keeps
        // the name with a null attachment.
        slot.setAttachment(name, name.empty() ? nullptr : findAttachment(i, name));
    }
}

void Skeleton::updateWorldTransform()
{
    // Parents come before their children, so one pass suffices.
    for (auto& bone : bones) {
        const int parent = bone.getData().parent;
        // A parent index of -1 marks a root; any other index refers to a bone already updated in
        // this pass.
        bone.updateWorldTransform(parent >= 0 ? &bones[static_cast<std::size_t>(parent)] : nullptr, flipX, flipY);
    }
}

bool Skeleton::setSkin(const std::string& name)
{
    const Skin* chosen = nullptr;
    // An empty name or the default skin's name clears the chosen skin, so only the default skin is
    // searched.
    if (!name.empty() && name != Skin::kDefaultName) {
        chosen = data->findSkin(name);
        if (chosen == nullptr) {
            logMissing("skin", name);
            return false;
        }
    }
    skin = chosen;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::string shown = slots[i].getAttachmentName();
        // Slots showing nothing stay empty. The others are looked up again in the new skin and,
        // when it lacks the attachment, in the default skin; a null result keeps the name.
        if (!shown.empty()) {
            slots[i].setAttachment(shown, findAttachment(i, shown));
        }
    }
    return true;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName)
{
    const auto slot = data->findSlot(slotName);
    if (!slot) {
        logMissing("slot", slotName);
        return false;
    }
    if (!setSlotAttachment(*slot, attachmentName)) {
        // The joined text fits the message's quotes, reading: attachment "a" for the slot "s".
        logMissing("attachment", attachmentName + "\" for the slot \"" + slotName);
        return false;
    }
    return true;
}

bool Skeleton::setSlotAttachment(std::size_t slot, const std::string& attachmentName)
{
    if (slot >= slots.size()) {
        return false;
    }
    // An empty name hides the slot's attachment and always succeeds.
    if (attachmentName.empty()) {
        slots[slot].setAttachment({}, nullptr);
        return true;
    }
    const Attachment* attachment = findAttachment(slot, attachmentName);
    // An unknown attachment leaves the slot unchanged.
    if (attachment == nullptr) {
        return false;
    }
    slots[slot].setAttachment(attachmentName, attachment);
    return true;
}

const Attachment* Skeleton::findAttachment(std::size_t slot, const std::string& attachmentName) const
{
    // For the same slot and name, the chosen skin's attachment wins over the default skin's.
    if (skin != nullptr) {
        if (const Attachment* found = skin->getAttachment(slot, attachmentName)) {
            return found;
        }
    }
    const Skin* fallback = data->getDefaultSkin();
    return fallback != nullptr ? fallback->getAttachment(slot, attachmentName) : nullptr;
}

void Skeleton::computeWorldVertices(const Slot& slot, std::vector<double>& out) const
{
    out.clear();
    const Attachment* attachment = slot.getAttachment();
    if (attachment == nullptr) {
        return;
    }
    const Bone& bone = bones[slot.getData().bone];
    out.reserve(attachment->vertices.size());
    // Each x, y pair goes through the slot's bone's world transform; an odd trailing value is
    // ignored.
    for (std::size_t i = 0; i + 1 < attachment->vertices.size(); i += 2) {
        const Point p = bone.localToWorld(attachment->vertices[i], attachment->vertices[i + 1]);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            // Scales multiplied down a long chain of bones can overflow; such a part is not shown.
            out.clear();
            return;
        }
        out.push_back(p.x);
        out.push_back(p.y);
    }
}

std::optional<Rect> Skeleton::getBounds() const
{
    // The bounds start empty, so when no slot yields vertices min stays above max and the check
    // below returns nullopt.
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    std::vector<double> vertices;
    for (const auto& slot : slots) {
        computeWorldVertices(slot, vertices);
        for (std::size_t i = 0; i + 1 < vertices.size(); i += 2) {
            minX = std::min(minX, vertices[i]);
            maxX = std::max(maxX, vertices[i]);
            minY = std::min(minY, vertices[i + 1]);
            maxY = std::max(maxY, vertices[i + 1]);
        }
    }
    if (minX > maxX) {
        return std::nullopt;
    }
    // For example, vertices spanning x -5..5 and y 0..20 give {-5, 0, 10, 20}.
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

} // namespace quorvane
