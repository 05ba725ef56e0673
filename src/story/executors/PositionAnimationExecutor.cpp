/*
 * Moves the target over the frame's duration to a cell of the story land, with the frame's offsetY
 * passed to the grid. With no scene or land it returns no action.
 */
#include "story/executors/PositionAnimationExecutor.h"

#include "characters/land/LandGrid.h"
#include "platform/engine/actions/MoveTo.h"
#include "story/StoryScene.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

std::shared_ptr<FiniteTimeAction> PositionAnimationExecutor::getSpriteAction()
{
    auto scene = getScene();
    auto land = scene ? scene->getLand() : nullptr;
    if (!land) {
        return nullptr;
    }
    const AnimationFrameData animation(getFrameData());
    const Point cell = animation.getPosition();
    return MoveTo::create(getDurationLogged(),
                          land->grid2ContentCoord(float(cell.x), float(cell.y), float(animation.getOffsetY())));
}

} // namespace quorvane
