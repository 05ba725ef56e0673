#pragma once
// The "PortalAnimation" frame: opens the two portals of "portalPositions" for
// the other character; it ends when its move through them ends.
// Owned by the story scene for its frame.
#include "platform/engine/Point.h"
#include "story/executors/BaseEventExecutor.h"

namespace quorvane {

class PortalAnimationExecutor : public BaseEventExecutor {
public:
protected:
    void raise() override;
};

} // namespace quorvane
