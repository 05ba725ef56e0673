/*
 * Builds the left-entry action: the node fades fully in over FadeSeconds while it moves for the
 * frame's logged duration. The x places the box's centre half a box plus 1% of the view in from
 * the left: a view 1000 wide and a box 200 wide give 110, less the root's centre offset.
 */
#include "story/executors/AppearFromLeftAnimationExecutor.h"

#include "platform/engine/Node.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/Spawn.h"
#include "story/StoryScene.h"

namespace quorvane {

std::shared_ptr<FiniteTimeAction> AppearFromLeftAnimationExecutor::getSpriteAction()
{
    if (auto scene = getScene()) {
        // The home button is dimmed before the node lookup, so this happens even when there is
        // nothing to move.
        scene->almostHideHomeButton();
    }
    auto node = getTargetNode();
    if (!node) {
        // With no action, the base runs only the end report.
        return nullptr;
    }
    const Size box = rootNodeSize(*node);
    const Size& win = getWinSize();
    return Spawn::create(
        {FadeTo::create(FadeSeconds, 1.0),
         MoveTo::create(getDurationLogged(),
                        Point{box.width / 2 + win.width * EdgeMarginShare - rootNodeCentreOffsetX(*node),
                              win.height - 1.1 * box.height})});
}

} // namespace quorvane
