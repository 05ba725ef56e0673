#pragma once
// A listener for a skeleton timeline event value (a SkeletonEventValue): who
// to call, with which object. Owned by the character's listener list until
// removed, or until the character's node is removed with clean-up.
#include <any>

#include "characters/events/CallbackSelector.h"

namespace quorvane {

struct AnimationEventCallbackData {
    CallbackTarget callbackTarget;
    CallbackSelector callbackSelector;
    int eventType = 0;
    std::any callbackData;
};

} // namespace quorvane
