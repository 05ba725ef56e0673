#pragma once
// One entry of a skeleton character's damage-animation queue: the animation,
// who to call back with which object when it has played, and the track it
// plays on once started (kept by the entry, so its completion is recognised
// by that track alone). Owned by the queue.
#include <any>
#include <memory>
#include <optional>

#include "characters/animation/AnimationData.h"
#include "characters/events/CallbackSelector.h"

namespace quorvane {

struct AnimationCallbackData {
    std::shared_ptr<AnimationData> animationData;
    CallbackTarget callbackTarget;
    CallbackSelector callbackSelector;
    std::any data;
    // Empty until the entry starts playing.
    std::optional<int> track;
};

} // namespace quorvane
