/*
 * Moves the frame's node to a point beyond the top-right corner of the window, then fades it out.
 */
#include "story/executors/DisappearToRightAnimationExecutor.h"

#include "platform/engine/Node.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

std::shared_ptr<FiniteTimeAction> DisappearToRightAnimationExecutor::getSpriteAction()
{
    auto node = getTargetNode();
    if (!node) {
        return nullptr;
    }
    const Size box = rootNodeSize(*node);
    const Size& win = getWinSize();
    // The point lies past the corner by the node's box size. With an 800×600 window and a 100×150
    // box, the node goes to (900, 750), and the fade starts only after it arrives.
    return Sequence::create({MoveTo::create(MoveSeconds, Point{win.width + box.width, win.height + box.height}),
                             FadeTo::create(FadeSeconds, 0.0)});
}

} // namespace quorvane
