/*
 * Implements one grid step for a character as an engine action and keeps the per-handler state
 * that makes steps exclusive. move validates the requested cell and delegates to actualMove, which
 * marks the handler as moving, raises the start event and hands over to jumpTarget. jumpTarget
 * runs the hop alongside a delayed mid-jump callback and appends closingActions, whose callbacks
 * release the action and raise the landing through raiseAfterMoveEvent. The step counter, the weak
 * handle to the running action and the moving flag are shared across these calls; subclasses
 * continue a walk by reacting to the landing event.
 */
#include "characters/powers/MoveEventHandler.h"

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/JumpBy.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"

namespace quorvane {

Point MoveEventHandler::getGridPosition(const std::shared_ptr<Character>& character,
                                        const std::shared_ptr<EventContext>& context) const
{
    const auto land = context ? context->land() : nullptr;
    if (!character || !land) {
        // Without a character or a land the result is the default Point, which callers compare
        // like any other cell.
        return Point{};
    }
    // The ground position, not the node's position, is what is converted to a cell.
    const Point ground = character->getGroundPosition();
    return land->content2GridCoord(static_cast<float>(ground.x), static_cast<float>(ground.y), true);
}

void MoveEventHandler::move(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context)
{
    const auto land = context ? context->land() : nullptr;
    // The destination cell comes from the event's data; an event without a point does nothing and
    // raises nothing.
    const auto cell = event ? event->data().getPoint() : std::nullopt;
    if (!land || !cell || !event->target()) {
        return;
    }
    if (!land->isPositionWithinBounds(*cell)) {
        raiseEvent(EventTypeOutOfBounds, event, context);
        return;
    }
    const std::shared_ptr<Character> character = event->target();
    // No hop runs when the character already stands on the cell or cannot move, but the move still
    // ends with 10.
    if (getGridPosition(character, context) == *cell || !character->canMove()) {
        raiseEvent(EventTypeMoveEnded, event, context);
        return;
    }
    actualMove(event, context, *cell);
}

void MoveEventHandler::actualMove(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context,
                                  const Point& newGridPosition)
{
    const auto land = context ? context->land() : nullptr;
    const std::shared_ptr<Character> character = event ? event->target() : nullptr;
    if (!land || !character) {
        return;
    }
    const Point standing =
        land->grid2ContentCoord(static_cast<float>(newGridPosition.x), static_cast<float>(newGridPosition.y));
    // Cells map to ground-level points while the node is placed by its centre, so the point is
    // converted before the hop.
    const Point destination = character->convertToCenterPointFromGroundLevel(standing);
    // A step already in flight makes this request a no-op: no event is raised and moving stays as
    // it is.
    if (moving) {
        return;
    }
    moving = true;
    raiseEvent(EventTypeMoveStarted, event, context);
    if (!character->isSoundEffectDisabled()) {
        if (auto scene = context->scene()) {
            scene->playSound(StepSound);
        }
    }
    // The previous action is stopped and forgotten before the new step is numbered, so only the
    // new step's closing callbacks match currentStep.
    releaseCurrentJump();
    const std::uint64_t step = ++currentStep;
    currentJump = jumpTarget(*character, destination, event, context, step);
}

std::shared_ptr<Action> MoveEventHandler::jumpTarget(Character& character, const Point& destination,
                                                     const std::shared_ptr<Event>& event,
                                                     const std::shared_ptr<EventContext>& context, std::uint64_t step)
{
    const std::weak_ptr<MoveEventHandler> weak = weakSelf<MoveEventHandler>();
    // The mid-jump callback runs in parallel with the hop through Spawn, 0.42 s into the 0.5 s
    // jump.
    auto midJump = Sequence::create({DelayTime::create(MidJumpSeconds), CallFunc::create([weak, event, context, step] {
                                         if (auto self = weak.lock()) {
                                             self->raiseAfterMoveEvent(event, context, EventTypeMidJump, step);
                                         }
                                     })});
    // Example: a view 1536 points high gives 1536 × 50 / 768 = 100 points of hop height.
    const double height = szWin().height * JumpHeight768 / ReferenceHeight;
    // JumpBy moves by the offset from the current position to the centre destination, in a single
    // jump.
    auto hop = JumpBy::create(JumpSeconds, destination - character.getPosition(), height, 1);
    std::vector<std::shared_ptr<FiniteTimeAction>> steps{Spawn::create({midJump, hop})};
    for (auto& closing : closingActions(event, context, step)) {
        steps.push_back(std::move(closing));
    }
    // The action returned by the engine is what currentJump watches; it is held only weakly.
    return character.runAction(Sequence::create(std::move(steps)));
}

std::vector<std::shared_ptr<FiniteTimeAction>>
MoveEventHandler::closingActions(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context,
                                 std::uint64_t step)
{
    const std::weak_ptr<MoveEventHandler> weak = weakSelf<MoveEventHandler>();
    // The release runs only for the current step, so a stale step's end cannot stop a newer hop.
    auto release = CallFunc::create([weak, step] {
        auto self = weak.lock();
        if (self && self->currentStep == step) {
            self->releaseCurrentJump();
        }
    });
    // The landing is raised for every step, stale or not; raiseAfterMoveEvent decides whether it
    // clears moving.
    auto land = CallFunc::create([weak, event, context, step] {
        if (auto self = weak.lock()) {
            self->raiseAfterMoveEvent(event, context, EventTypeAfterMove, step);
        }
    });
    return {release, land};
}

void MoveEventHandler::raiseAfterMoveEvent(const std::shared_ptr<Event>& event,
                                           const std::shared_ptr<EventContext>& context, int type, std::uint64_t step)
{
    // Example: step 3 is stopped and step 4 starts; step 3's landing still raises 9, but
    // currentStep is 4, so moving stays true until step 4 lands.
    if (type == EventTypeAfterMove && step == currentStep) {
        moving = false;
    }
    raiseEvent(type, event, context);
}

void MoveEventHandler::releaseCurrentJump()
{
    // The handle is emptied before stop is called, so currentJump is already cleared whatever
    // stopping the action triggers.
    auto jump = currentJump.lock();
    currentJump.reset();
    if (jump) {
        jump->stop();
    }
}

} // namespace quorvane
