/*
 * Builds the right-entry action: the node moves for the frame's logged duration while it fades
 * fully in over FadeSeconds. It stops with its top one box-height below the top edge. The x
 * mirrors the left entry: a view 1000 wide and a box 200 wide give 890, less the root's centre
 * offset.
 */
#include "story/executors/AppearFromRightAnimationExecutor.h"

#include "characters/Character.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/Spawn.h"

namespace quorvane {

std::shared_ptr<FiniteTimeAction> AppearFromRightAnimationExecutor::getSpriteAction()
{
    auto node = getTargetNode();
    if (!node) {
        // With no node, the base runs only the end report, so the frame still ends.
        return nullptr;
    }
    const Size box = rootNodeSize(*node);
    const Size& win = getWinSize();
    return Spawn::create(
        {MoveTo::create(getDurationLogged(),
                        Point{win.width - box.width / 2 - win.width * EdgeMarginShare - rootNodeCentreOffsetX(*node),
                              win.height - box.height}),
         FadeTo::create(FadeSeconds, 1.0)});
}

} // namespace quorvane
