/*
 * Applies one bone property's keys at a given time. It finds the surrounding keys, shapes the
 * fraction by the earlier key's curve and interpolates both values. It then moves the bone from
 * its current pose towards the target by alpha. Rotation and translation targets are the setup
 * value plus the keyed one, while scale targets are the setup scale times the keyed one. An alpha
 * below 1 lets a cross-fade lay this timeline over the pose already on the bone.
 */
#include "platform/skeleton/BoneTimeline.h"

#include <cmath>

#include "platform/skeleton/KeyframeSearch.h"
#include "platform/skeleton/Skeleton.h"

namespace quorvane {

namespace {

double lerp(double from, double to, double fraction)
{
    return from + (to - from) * fraction;
}

// Moves `current` towards `target` by alpha; alpha 1 lands exactly.
double blend(double current, double target, double alpha)
{
    // For example, current 2, target 10 and alpha 0.25 give 4; an alpha of 1 or more returns the
    // target itself, free of rounding.
    return alpha >= 1.0 ? target : current + (target - current) * alpha;
}

} // namespace

BoneTimeline::BoneTimeline(std::size_t boneIndex, Property keyed, std::vector<BoneKeyframe> frames)
    : bone(boneIndex), property(keyed), keys(std::move(frames))
{}

void BoneTimeline::apply(Skeleton& skeleton, double time, double alpha) const
{
    const auto at = KeyframeSearch::find(keys, time);
    // Before the first key, or for a bone index beyond the skeleton's bones, the bone keeps its
    // pose.
    if (!at || bone >= skeleton.getBones().size()) {
        return;
    }
    const BoneKeyframe& from = keys[at->key];
    const BoneKeyframe& to = keys[at->next];
    // The earlier key's curve governs the segment; a Stepped key holds its own value until the
    // next key is reached.
    const double fraction = KeyframeSearch::shape(from.curve, at->fraction);
    const double x = lerp(from.x, to.x, fraction);
    const double y = lerp(from.y, to.y, fraction);

    Bone& target = skeleton.getBones()[bone];
    const BoneData& setup = target.getData();
    switch (property) {
    case Property::Rotate: {
        // For example, a setup rotation of 30 and a keyed 15 give 45.
        const double angle = setup.rotation + x;
        if (alpha >= 1.0) {
            target.setRotation(angle);
        } else {
            // Blend the short way round, so a mix never spins the bone.
            const double delta = std::remainder(angle - target.getRotation(), 360.0);
            target.setRotation(target.getRotation() + delta * alpha);
        }
        break;
    }
    case Property::Translate:
        target.setX(blend(target.getX(), setup.x + x, alpha));
        target.setY(blend(target.getY(), setup.y + y, alpha));
        break;
    case Property::Scale:
        // Scale keys multiply the setup scale, so a key of 1 keeps it.
        target.setScaleX(blend(target.getScaleX(), setup.scaleX * x, alpha));
        target.setScaleY(blend(target.getScaleY(), setup.scaleY * y, alpha));
        break;
    }
}

} // namespace quorvane
