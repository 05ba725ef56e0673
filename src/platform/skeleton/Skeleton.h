#pragma once
// One posable instance of a skeleton: its bones, its slots in drawing order,
// the chosen skin and the flips. Animations pose it (see AnimationState);
// the SkeletonNode that owns it draws it and reports its bounds.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Rect.h"
#include "platform/skeleton/Bone.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/Slot.h"

namespace quorvane {

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> skeletonData);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return *data; }
    std::vector<Bone>& getBones() { return bones; }
    const std::vector<Bone>& getBones() const { return bones; }
    std::vector<Slot>& getSlots() { return slots; }
    const std::vector<Slot>& getSlots() const { return slots; }
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);

    // Bones and slots back to the setup pose (attachments looked up in the
    // current skin, then the default one).
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Recomputes every bone's world transform; call after posing.
    void updateWorldTransform();

    // Chooses the skin searched before "default" and looks every slot's
    // attachment up again by name. "default" or "" leaves only the default
    // skin. False (logged, nothing changed) for a skin the skeleton lacks.
    bool setSkin(const std::string& name);
    // The chosen skin; nullptr when only the default one is in use.
    const Skin* getSkin() const { return skin; }

    // Shows the named attachment in the slot; an empty name shows nothing.
    // False (logged, nothing changed) for an unknown slot or attachment.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    // The same by slot index, without logging (animations use it).
    bool setSlotAttachment(std::size_t slot, const std::string& attachmentName);
    // The attachment the name means for the slot now, or nullptr.
    const Attachment* findAttachment(std::size_t slot, const std::string& attachmentName) const;

    bool isFlipX() const { return flipX; }
    bool isFlipY() const { return flipY; }
    void setFlipX(bool value) { flipX = value; }
    void setFlipY(bool value) { flipY = value; }

    // The slot's attachment vertices in the skeleton's space (x, y pairs),
    // from the last updateWorldTransform(); empty when it shows nothing or
    // its pose is not finite.
    void computeWorldVertices(const Slot& slot, std::vector<double>& out) const;
    // The box around every shown attachment in the skeleton's space; nullopt
    // when nothing is shown.
    std::optional<Rect> getBounds() const;

private:
    void logMissing(const char* what, const std::string& name) const;

    std::shared_ptr<const SkeletonData> data;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    const Skin* skin = nullptr;
    bool flipX = false;
    bool flipY = false;
};

} // namespace quorvane
