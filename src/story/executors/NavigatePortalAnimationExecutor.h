#pragma once
// The "NavigatePortalAnimation" frame: a hop to a cell while shrinking away
// into a portal, or growing out of one ("Exit").
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class NavigatePortalAnimationExecutor : public BaseAnimationExecutor {
public:
    static constexpr double JumpSeconds = 0.5;
    static constexpr double JumpHeight = 50.0;
    static constexpr double ChangeSeconds = 0.25;
    static constexpr double ExitDelaySeconds = 0.1;
    static constexpr double EnterDelaySeconds = 0.2;
    static constexpr double ExitScale = 5.0;
    static constexpr double EnterScale = 0.2;
    static constexpr const char* ExitCommand = "Exit";

protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
