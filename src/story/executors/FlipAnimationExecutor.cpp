#include "story/executors/FlipAnimationExecutor.h"

#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

std::shared_ptr<FiniteTimeAction> FlipAnimationExecutor::getSpriteAction()
{
    const AnimationFrameData animation(getFrameData());
    const bool horizontal = animation.getIsXDirection();
    const std::weak_ptr<Node> weak = getTargetNode();
    // Toggles rather than sets, so a skeleton's facing flips back on a second frame.
    return CallFunc::create([weak, horizontal] {
        if (auto node = weak.lock()) {
            if (horizontal) {
                node->setFlipX(!node->isFlipX());
            } else {
                node->setFlipY(!node->isFlipY());
            }
        }
    });
}

} // namespace quorvane
