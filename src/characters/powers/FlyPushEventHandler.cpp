/*
 * Pushes the monster away when the two come within one cell on the same row. The check runs on
 * either character's mid-jump and on this character's own landing. On contact the player gets
 * StopMoving, and a retargeted copy of the event is raised on the other character as a left or
 * right push. An impact icon and a sound follow.
 */
#include "characters/powers/FlyPushEventHandler.h"

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/Contact.h"
#include "characters/land/LandGrid.h"

namespace quorvane {

FlyPushEventHandler::FlyPushEventHandler()
{
    addApplicableEvent(EventTypeMidJump);
    addApplicableEvent(EventTypeAfterMove);
}

void FlyPushEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                       const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

void FlyPushEventHandler::applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                             const std::shared_ptr<EventContext>& context)
{
    // A landing by the other character is ignored, so only mid-jumps from either side trigger the
    // push.
    if (event->type() != EventTypeAfterMove) {
        applyPower(event, context);
    }
}

void FlyPushEventHandler::applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context)
{
    if (!isContextComplete(context)) {
        return;
    }
    const auto player = context->goodCharacter();
    const auto attacker = context->badCharacter();
    // A player already under another power is never pushed again.
    if (!player || !attacker || player->isVictimOfOpponentsPower()) {
        return;
    }
    const LandGrid& land = *context->land();
    // The reach is exactly one cell width.
    if (!Contact::sameRowCloserThan(*player, *attacker, land, land.cellWidth())) {
        return;
    }
    raiseEventOnCharacter(EventTypeStopMoving, event, context, event->data(), player);
    // The copy keeps the event's type, data and callback fields but names the attacker as its
    // target.
    const std::shared_ptr<Event> copy =
        BaseEvent::eventWithType(event->type(), event->data(), attacker, event->callbackTarget(),
                                 event->callbackSelector(), event->callbackOnEventType());
    // pushRight is true when the attacker lies to the right of the player.
    raiseOnPushedEventOnOpponent(copy, context, Contact::isRightOf(*attacker, *player));
    const auto scene = context->scene();
    positionImpactIcon(scene, *player);
    showImpact(scene);
    scene->playSound(ThudSound);
}

void FlyPushEventHandler::raiseOnPushedEventOnOpponent(const std::shared_ptr<Event>& copy,
                                                       const std::shared_ptr<EventContext>& context, bool pushRight)
{
    // The push event carries an empty payload and only its type gives the direction.
    raiseEventOnOtherCharacter(pushRight ? EventTypePushedRight : EventTypePushedLeft, copy, context, EventPayload{});
}

} // namespace quorvane
