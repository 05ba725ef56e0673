#pragma once
// The "ThrowSingleHammerAnimation" frame: the character throws its single war
// hammer with the damage stage of "life"; it ends on the health change.
// Owned by the story scene for its frame.
#include "platform/engine/Point.h"
#include "story/executors/BaseEventExecutor.h"

namespace quorvane {

class ThrowSingleHammerAnimationExecutor : public BaseEventExecutor {
protected:
    void raise() override;
};

} // namespace quorvane
