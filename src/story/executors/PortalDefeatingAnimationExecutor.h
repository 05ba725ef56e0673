#pragma once
// The "PortalDefeatingAnimation" frame: opens the portals of the defeat, from
// (2, 3) to (4, 2), for the other character; it ends when its move ends.
// Owned by the story scene for its frame.
#include "platform/engine/Point.h"
#include "story/executors/BaseEventExecutor.h"

namespace quorvane {

class PortalDefeatingAnimationExecutor : public BaseEventExecutor {
public:
    static constexpr Point InputCell{2, 3};
    static constexpr Point OutputCell{4, 2};

protected:
    void raise() override;
};

} // namespace quorvane
