/*
 * Lifts the frame's node a little, then carries it off past the right edge, fading it out along
 * the way; both happen in one spawned action.
 */
#include "story/executors/CaptureAnimationExecutor.h"

#include "platform/engine/Node.h"
#include "platform/engine/actions/FadeOut.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"

namespace quorvane {

std::shared_ptr<FiniteTimeAction> CaptureAnimationExecutor::getSpriteAction()
{
    auto node = getTargetNode();
    // Without a target node there is no action to run.
    if (!node) {
        return nullptr;
    }
    // With an 800×600 window, a node at (100, 200) and 60 wide: 3 s up to (100, 275), then 3 s to
    // (860, 500). The 4 s fade runs alongside, so the node is invisible for the last 2 s of the
    // move.
    const Point at = node->getPosition();
    const Size& win = getWinSize();
    const double width = node->getContentSize().width;
    return Spawn::create(
        {Sequence::create({MoveTo::create(StepSeconds, Point{at.x, at.y + win.height / 8}),
                           MoveTo::create(StepSeconds, Point{win.width + width, at.y + win.height / 2})}),
         FadeOut::create(FadeSeconds)});
}

} // namespace quorvane
