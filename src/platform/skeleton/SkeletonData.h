#pragma once
// Everything a skeleton file describes, with the atlas its pictures come
// from: bones, slots, skins, events and animations, looked up by name.
// Read-only once loaded and shared by every Skeleton and AnimationState made
// from it. An empty SkeletonData (no bones, slots or animations) stands for
// a file that could not be loaded.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/BoneData.h"
#include "platform/skeleton/EventData.h"
#include "platform/skeleton/Skin.h"
#include "platform/skeleton/SlotData.h"

namespace quorvane {

class SkeletonData {
public:
    static std::shared_ptr<const SkeletonData> createEmpty();

    bool isEmpty() const { return bones.empty() && slots.empty() && animations.empty(); }
    // The file it was read from, for log lines.
    const std::string& getSourceName() const { return sourceName; }

    const std::vector<BoneData>& getBones() const { return bones; }
    const std::vector<SlotData>& getSlots() const { return slots; }
    const std::vector<Skin>& getSkins() const { return skins; }
    const std::vector<EventData>& getEvents() const { return events; }
    const std::vector<Animation>& getAnimations() const { return animations; }
    // Nullptr when the skeleton has no atlas (an empty one).
    const std::shared_ptr<const Atlas>& getAtlas() const { return atlas; }

    std::optional<std::size_t> findBone(const std::string& name) const;
    std::optional<std::size_t> findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    // The skin "default"; nullptr when the file lists none.
    const Skin* getDefaultSkin() const { return findSkin(Skin::kDefaultName); }
    const EventData* findEvent(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;

private:
    friend class SkeletonDataReader;

    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<EventData> events;
    std::vector<Animation> animations;
    std::shared_ptr<const Atlas> atlas;
    std::string sourceName;

    std::map<std::string, std::size_t> boneIndex;
    std::map<std::string, std::size_t> slotIndex;
    std::map<std::string, std::size_t> skinIndex;
    std::map<std::string, std::size_t> eventIndex;
    std::map<std::string, std::size_t> animationIndex;
};

} // namespace quorvane
