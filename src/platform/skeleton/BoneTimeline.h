#pragma once
// The keys of one bone property (rotation, translation or scale) over an
// animation, relative to the bone's setup pose. Owned by its Animation.
#include <cstddef>
#include <vector>

#include "platform/skeleton/BoneKeyframe.h"

namespace quorvane {

class Skeleton;

class BoneTimeline {
public:
    enum class Property { Rotate, Translate, Scale };

    BoneTimeline(std::size_t boneIndex, Property keyed, std::vector<BoneKeyframe> frames);

    std::size_t getBone() const { return bone; }
    Property getProperty() const { return property; }
    const std::vector<BoneKeyframe>& getKeys() const { return keys; }

    // Poses the bone for `time` (seconds into the animation), moving it from
    // its current pose by `alpha` (1: all the way). Before the first key the
    // bone is left alone.
    void apply(Skeleton& skeleton, double time, double alpha) const;

private:
    std::size_t bone;
    Property property;
    std::vector<BoneKeyframe> keys;
};

} // namespace quorvane
