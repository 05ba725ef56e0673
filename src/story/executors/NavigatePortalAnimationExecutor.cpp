#include "story/executors/NavigatePortalAnimationExecutor.h"

#include "characters/land/LandGrid.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/JumpTo.h"
#include "platform/engine/actions/ScaleBy.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"
#include "story/StoryScene.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

// Builds one action that jumps the target to a land cell while, after a short delay, fading and
// scaling it at once. The "Exit" command decides the delay, the opacity and the scale.
std::shared_ptr<FiniteTimeAction> NavigatePortalAnimationExecutor::getSpriteAction()
{
    auto scene = getScene();
    auto land = scene ? scene->getLand() : nullptr;
    if (!land) {
        return nullptr;
    }
    const AnimationFrameData animation(getFrameData());
    const Point cell = animation.getPosition();
    // For "Exit": after 0.1 s, fade to 1 and scale by 5 over 0.25 s. Otherwise: after 0.2 s, fade
    // to 0 and scale by 0.2.
    const bool exit = getFrameData().getCommand() == ExitCommand;
    auto change = Sequence::create({DelayTime::create(exit ? ExitDelaySeconds : EnterDelaySeconds),
                                    Spawn::create({FadeTo::create(ChangeSeconds, exit ? 1.0 : 0.0),
                                                   ScaleBy::create(ChangeSeconds, exit ? ExitScale : EnterScale)})});
    // The 0.5 s jump and the change run side by side, so the change ends inside the jump, at 0.35
    // s or 0.45 s.
    return Spawn::create(
        {JumpTo::create(JumpSeconds, land->grid2ContentCoord(float(cell.x), float(cell.y)), JumpHeight, 1), change});
}

} // namespace quorvane
