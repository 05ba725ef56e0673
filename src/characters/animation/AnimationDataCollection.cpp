/*
 * Keeps animations in lists keyed by kind and answers three lookups: all of a kind, a kind with a
 * given life status, and the blink idle. Each search walks one list in registration order and
 * returns the first match, so an earlier registration wins over a later one.
 */
#include "characters/animation/AnimationDataCollection.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void AnimationDataCollection::addObject(std::shared_ptr<AnimationData> animation)
{
    // A null animation is dropped, so no list ever holds one and the lookups can read each entry
    // without checking.
    if (animation) {
        byType[animation->animationType()].push_back(std::move(animation));
    }
}

const AnimationDataCollection::List* AnimationDataCollection::getAllFor(int animationType) const
{
    const auto found = byType.find(animationType);
    // Points at the stored list itself rather than a copy.
    return found == byType.end() ? nullptr : &found->second;
}

std::shared_ptr<AnimationData> AnimationDataCollection::getBy(int animationType, int lifeStatus) const
{
    if (const List* list = getAllFor(animationType)) {
        for (const auto& animation : *list) {
            if (animation->lifeStatus() == lifeStatus) {
                return animation;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<AnimationData> AnimationDataCollection::getBlinkAnimation() const
{
    if (const List* list = getAllFor(AnimationTypeIdle)) {
        for (const auto& animation : *list) {
            // For example, of tiktok's idles (idle, antenna_glow, blue_red_eye with only the last
            // allowed to always play), the third is the one found.
            if (animation->lifeStatus() == LifeStatusAny && animation->canPlayAlways()) {
                return animation;
            }
        }
    }
    return nullptr;
}

} // namespace quorvane
