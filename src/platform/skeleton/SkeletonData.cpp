/*
 * Answers SkeletonData's name lookups through the name-to-position maps filled while reading, so
 * each query is a map search rather than a scan of the vectors. Bones and slots come back as
 * positions, the form Skeleton and timelines use. Skins, events and animations come back as
 * pointers into their vectors, valid while the data lives.
 */
#include "platform/skeleton/SkeletonData.h"

namespace quorvane {

namespace {

template <class T>
const T* lookUp(const std::map<std::string, std::size_t>& index, const std::vector<T>& items, const std::string& name)
{
    const auto found = index.find(name);
    return found == index.end() ? nullptr : &items[found->second];
}

std::optional<std::size_t> indexOf(const std::map<std::string, std::size_t>& index, const std::string& name)
{
    const auto found = index.find(name);
    if (found == index.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace

std::shared_ptr<const SkeletonData> SkeletonData::createEmpty()
{
    // The result has empty vectors and no atlas, so isEmpty() is true for it.
    return std::make_shared<const SkeletonData>();
}

std::optional<std::size_t> SkeletonData::findBone(const std::string& name) const
{
    return indexOf(boneIndex, name);
}

std::optional<std::size_t> SkeletonData::findSlot(const std::string& name) const
{
    return indexOf(slotIndex, name);
}

const Skin* SkeletonData::findSkin(const std::string& name) const
{
    return lookUp(skinIndex, skins, name);
}

const EventData* SkeletonData::findEvent(const std::string& name) const
{
    return lookUp(eventIndex, events, name);
}

const Animation* SkeletonData::findAnimation(const std::string& name) const
{
    return lookUp(animationIndex, animations, name);
}

} // namespace quorvane
