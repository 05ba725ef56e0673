/*
 * Each step picks a neighbouring column of the story row from the character's current ground cell
 * and raises a move-to event there. When that move ends, the event calls playAnimation for the
 * next step.
 */
#include "story/executors/MoveRandomlyAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "data/util/QuorvaneRandom.h"

namespace quorvane {

void MoveRandomlyAnimationExecutor::raiseStep(const std::shared_ptr<Character>& character,
                                              const std::shared_ptr<GameController>& scene)
{
    auto land = scene->getLand();
    if (!land) {
        return;
    }
    // The column is the x of the ground position's grid cell, cut to an int.
    const Point ground = character->getGroundPosition();
    const int column = static_cast<int>(land->content2GridCoord(float(ground.x), float(ground.y)).x);
    int next = column - 1;
    // At column 0 or less it goes right, at 5 or more it goes left. Between them a draw of 0 gives
    // column - 1 and a draw of 1 gives column + 1, for example 3 becomes 4.
    if (column <= FirstColumn) {
        next = column + 1;
    } else if (column < LastColumn) {
        next = column + QuorvaneRandom::getSharedInstance().randomBetween(0, 1) * 2 - 1;
    }
    auto keep = self();
    // The row is always StoryRow. The event holds keep, which keeps the raw pointer in the
    // callback usable.
    auto event = BaseEvent::eventWithType(
        EventTypeMoveTo, Point{double(next), double(StoryRow)}, character, keep,
        [raw = keep.get()](const std::any& object) { raw->playAnimation(object); }, EventTypeMoveEnded);
    character->performActionsOnEvent(event, BaseEventContext::contextWithLand(land, character, nullptr, scene));
}

} // namespace quorvane
