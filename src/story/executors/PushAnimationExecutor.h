#pragma once
// The "PushAnimation" frame: the character stops its grid move and pushes the
// other one; it ends when the push's move ends.
// Owned by the story scene for its frame.
#include "platform/engine/Point.h"
#include "story/executors/BaseEventExecutor.h"

namespace quorvane {

class PushAnimationExecutor : public BaseEventExecutor {
protected:
    void raise() override;
};

} // namespace quorvane
