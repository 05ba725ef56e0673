#pragma once
// The "ThrowBranchesAnimation" frame: the character throws roots at the other
// one; it ends when the throw's move ends.
// Owned by the story scene for its frame.
#include "platform/engine/Point.h"
#include "story/executors/BaseEventExecutor.h"

namespace quorvane {

class ThrowBranchesAnimationExecutor : public BaseEventExecutor {
protected:
    void raise() override;
};

} // namespace quorvane
