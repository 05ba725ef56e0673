#pragma once
// The "SuperJumpAnimation" frame: the character makes a super jump to the
// frame's cell through its jump power, and the frame ends when the jump
// has ended (27). It builds no action of its own. A watchdog ends it when
// no power answers. Owned by the story scene for its frame; the raised
// event keeps it alive as its callback target.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class SuperJumpAnimationExecutor : public BaseAnimationExecutor {
public:
    // With 0 the jump ends without waiting for the land to shake (the
    // power's FinishFlagKey; the power's TargetCellKey carries the cell).
    static constexpr int NoShake = 0;
    static constexpr const char* GoodCharacterName = "Dovu";

protected:
    std::vector<std::shared_ptr<FiniteTimeAction>> getActionSequence() override;
    void onAnimationEnded() override;

private:
    void startWatchdog();

    bool ended = false;
};

} // namespace quorvane
