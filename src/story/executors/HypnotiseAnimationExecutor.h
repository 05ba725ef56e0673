#pragma once
// The "HypnotiseAnimation" frame: the character stops its grid move and
// hypnotises the other one; it ends when the hypnosis move ends.
// Owned by the story scene for its frame.
#include "platform/engine/Point.h"
#include "story/executors/BaseEventExecutor.h"

namespace quorvane {

class HypnotiseAnimationExecutor : public BaseEventExecutor {
protected:
    void raise() override;
};

} // namespace quorvane
