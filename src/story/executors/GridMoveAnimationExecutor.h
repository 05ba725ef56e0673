#pragma once
// The "GridMoveAnimation" frame: stops the character's walk after its step
// and any earlier story grid move, then hops it column by column (0.5 s a
// hop) to the target cell. The hops and their speed action carry
// MoveActionTag, so later frames can stop the move. Owned by the story scene
// for its frame; the running hops keep it alive.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class GridMoveAnimationExecutor : public BaseAnimationExecutor {
public:
    static constexpr std::int64_t MoveActionTag = 100;
    static constexpr double HopSeconds = 0.5;
    static constexpr double HopHeight = 50.0;
    // The view height the hop height is drawn for.
    static constexpr double ReferenceHeight = 768.0;

protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
