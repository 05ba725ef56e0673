/*
 * Fades the frame's node out over its first half second while moving it, for 1.5 s in all, to a
 * point just beyond the left and top edges. Then the scene's home button is shown.
 */
#include "story/executors/DisappearToLeftAnimationExecutor.h"

#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"
#include "story/StoryScene.h"

namespace quorvane {

std::shared_ptr<FiniteTimeAction> DisappearToLeftAnimationExecutor::getSpriteAction()
{
    auto node = getTargetNode();
    if (!node) {
        return nullptr;
    }
    // The box and the node's scale size the exit point. With an 800×600 window, a 100×150 box and
    // scale 2, the node ends at (-100, 900).
    const Size box = rootNodeSize(*node);
    const Size& win = getWinSize();
    const double scale = node->getScale();
    // Weak, so this action does not keep the executor alive; if the executor or its scene is gone,
    // the home button is not shown.
    const std::weak_ptr<BaseExecutor> weak = weak_from_this();
    return Sequence::create(
        {Spawn::create({FadeTo::create(FadeSeconds, 0.0),
                        MoveTo::create(MoveSeconds, Point{-0.5 * box.width * scale, win.height + box.height * scale})}),
         CallFunc::create([weak] {
             if (auto self = weak.lock()) {
                 if (auto scene = self->getScene()) {
                     scene->showHomeButton();
                 }
             }
         })});
}

} // namespace quorvane
