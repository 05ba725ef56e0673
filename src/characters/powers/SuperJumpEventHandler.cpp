/*
 * Jumps a character, either at once on a super-jump event or when the base periodic wait calls
 * onPerformPeriodicAction. shouldResetState always answers false, so no event restarts the wait.
 * The jump goes to a cell taken from the event data, or straight up in place. On landing,
 * shakeLandIfRequired raises an earthquake on the other character and shakes that row's sprite.
 * After a delay chosen by getFinishDelay, resetState sets the status to idle and raises the ended
 * event.
 */
#include "characters/powers/SuperJumpEventHandler.h"

#include <any>

#include "characters/Character.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/Contact.h"
#include "characters/land/LandGrid.h"
#include "characters/land/LandRow.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/JumpTo.h"
#include "platform/engine/actions/MoveBy.h"
#include "platform/engine/actions/Repeat.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

SuperJumpEventHandler::SuperJumpEventHandler()
{
    addApplicableEvent(EventTypeSuperJump);
}

void SuperJumpEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                         const std::shared_ptr<EventContext>& context)
{
    // Super-jump events skip the periodic wait; every other event goes to the base logic.
    if (shouldActionBePerformed(*event)) {
        onPerformPeriodicAction(event, context);
        return;
    }
    BasePeriodicActionEventHandler::applyOnEvent(event, context);
}

bool SuperJumpEventHandler::shouldActionBePerformed(const Event& event) const
{
    return event.type() == EventTypeSuperJump;
}

bool SuperJumpEventHandler::shouldResetState(const Event&) const
{
    return false;
}

void SuperJumpEventHandler::onPerformPeriodicAction(const std::shared_ptr<Event>& event,
                                                    const std::shared_ptr<EventContext>& context)
{
    const auto jumper = event->target();
    // Only after-move and super-jump events make a jump, even when the base class calls this
    // method for other events.
    if ((event->type() != EventTypeAfterMove && event->type() != EventTypeSuperJump) || !jumper) {
        return;
    }
    const Point point = getPositionToJump(event, context);
    // 200/768 of the window height; for example, a window 1536 high gives a 400-point jump.
    const double height = szWin().height * JumpHeight768 / ReferenceHeight;
    const std::weak_ptr<SuperJumpEventHandler> weak = weakSelf<SuperJumpEventHandler>();
    jumper->runAction(Sequence::create({
        JumpTo::create(JumpSeconds, point, height, 1),
        CallFunc::create([weak, event, context] {
            if (auto self = weak.lock()) {
                self->shakeLandIfRequired(event, context);
            }
        }),
        DelayTime::create(getFinishDelay(*event)),
        CallFunc::create([weak, event, context] {
            if (auto self = weak.lock()) {
                self->resetState(event, context);
            }
        }),
    }));
}

Point SuperJumpEventHandler::getPositionToJump(const std::shared_ptr<Event>& event,
                                               const std::shared_ptr<EventContext>& context) const
{
    const auto land = context ? context->land() : nullptr;
    // Needs the data as a dictionary holding a Point under TargetCellKey, plus a land; anything
    // else means a jump in place.
    if (const auto* dictionary = event->data().getDictionary(); dictionary && land) {
        const auto found = dictionary->find(TargetCellKey);
        if (found != dictionary->end()) {
            if (const auto* cell = std::any_cast<Point>(&found->second)) {
                return land->grid2ContentCoord(static_cast<float>(cell->x), static_cast<float>(cell->y));
            }
        }
    }
    return event->target()->getPosition();
}

void SuperJumpEventHandler::shakeLandIfRequired(const std::shared_ptr<Event>& event,
                                                const std::shared_ptr<EventContext>& context)
{
    const auto land = context ? context->land() : nullptr;
    const auto jumper = event->target();
    if (!land || !jumper) {
        return;
    }
    // The cell is taken after landing, so it is where the jump ended.
    const Point cell = Contact::cellOf(*jumper, *land);
    raiseEventOnOtherCharacter(EventTypeEarthquake, event, context, cell);
    // With no row or no sprite, only the shake is skipped; the earthquake has already been raised.
    const auto row = land->getRowForGridPositionY(static_cast<int>(cell.y));
    if (row && row->getSprite()) {
        const Point down{0.0, -ShakePoints};
        const Point up{0.0, ShakePoints};
        // Each round goes down, up, down, up in 0.4 s, and two rounds take 0.8 s. The moves cancel
        // out, so the row ends where it started.
        row->getSprite()->runAction(Repeat::create(
            Sequence::create({MoveBy::create(ShakeMoveSeconds, down), MoveBy::create(ShakeMoveSeconds, up),
                              MoveBy::create(ShakeMoveSeconds, down), MoveBy::create(ShakeMoveSeconds, up)}),
            ShakeRounds));
    }
}

// Answers true unless the dictionary holds the int 0 under FinishFlagKey. A missing dictionary, a
// missing key or a value that is not an int all count as true.
bool SuperJumpEventHandler::isLandToBeShaken(const Event& event)
{
    const auto* dictionary = event.data().getDictionary();
    if (dictionary == nullptr) {
        return true;
    }
    const auto found = dictionary->find(FinishFlagKey);
    if (found == dictionary->end()) {
        return true;
    }
    const auto* number = std::any_cast<int>(&found->second);
    return number == nullptr || *number != 0;
}

int SuperJumpEventHandler::getFinishDelay(const Event& event)
{
    // Gives 1 s or 0 s; for example, data {"1": 0} gives 0, and the ended event follows the shake
    // at once.
    return isLandToBeShaken(event) ? 1 : 0;
}

void SuperJumpEventHandler::resetState(const std::shared_ptr<Event>& event,
                                       const std::shared_ptr<EventContext>& context)
{
    // The status is set to idle before the ended event, so its handlers already see the idle
    // status.
    setStatus(StatusIdle);
    raiseEvent(EventTypeSuperJumpEnded, event, context);
}

} // namespace quorvane
