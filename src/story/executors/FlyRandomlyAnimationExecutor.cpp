/*
 * Each step of the flying loop raises a fly-randomly event on the character, with the cells of the
 * two left columns as the cells to avoid. When that event's after-move fires, playAfterDelay waits
 * WaitSeconds on the run loop and then takes the next step. The pending run-loop call and each
 * step's event both hold this executor, so it lives as long as the loop goes on.
 */
#include "story/executors/FlyRandomlyAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/EventPayload.h"
#include "characters/events/EventType.h"
#include "characters/powers/FlyRandomlyEventHandler.h"
#include "platform/engine/RunLoop.h"

namespace quorvane {

void FlyRandomlyAnimationExecutor::playAfterDelay(const std::any& object)
{
    // With no scene in the object nothing is scheduled, and the loop ends here.
    auto scene = getScene(object);
    if (!scene) {
        return;
    }
    // Weakly on the scene, whose exit cancels it; the call holds this executor.
    const std::weak_ptr<void> target = std::shared_ptr<void>(scene, scene.get());
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        target, [keep = self(), object] { keep->playAnimation(object); }, WaitSeconds);
}

void FlyRandomlyAnimationExecutor::raiseStep(const std::shared_ptr<Character>& character,
                                             const std::shared_ptr<GameController>& scene)
{
    // Rows times AvoidedColumns gives 12 cells, from (0, 0) to (1, 5), with x the column and y the
    // row.
    EventPayload::Array avoid;
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < AvoidedColumns; ++column) {
            avoid.emplace_back(Point{double(column), double(row)});
        }
    }
    auto keep = self();
    auto fly = std::static_pointer_cast<FlyRandomlyAnimationExecutor>(keep);
    // The event is given keep, and the callback uses a raw pointer to this executor, so that
    // pointer stays usable while the event lives. The callback runs on EventTypeAfterMove.
    auto event = BaseEvent::eventWithType(
        EventTypeFlyRandomly, EventPayload::Dictionary{{FlyRandomlyEventHandler::AvoidKey, avoid}}, character, keep,
        [raw = fly.get()](const std::any& object) { raw->playAfterDelay(object); }, EventTypeAfterMove);
    character->performActionsOnEvent(event,
                                     BaseEventContext::contextWithLand(scene->getLand(), nullptr, character, scene));
}

} // namespace quorvane
