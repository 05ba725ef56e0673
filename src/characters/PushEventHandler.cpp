/*
 * A push power for a mid-jump or push event, when the attacker stands in the same row within one
 * cell of the good character. Both are stopped, the attacker plays its push animation and a thud
 * sounds. When the animation's push-contact timeline event fires, a saved copy of the event is
 * raised on the opponent as pushed right or pushed left. pushPending blocks a second push until
 * that contact comes.
 */
#include "characters/PushEventHandler.h"

#include "characters/BaseEvent.h"
#include "characters/Character.h"
#include "characters/Contact.h"
#include "characters/EventContext.h"
#include "characters/EventType.h"
#include "characters/GameController.h"
#include "characters/LandGrid.h"
#include "characters/SkeletonEventValue.h"

namespace quorvane {

PushEventHandler::PushEventHandler()
{
    addApplicableEvent(EventTypeMidJump);
    addApplicableEvent(EventTypePush);
}

void PushEventHandler::applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

void PushEventHandler::applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                          const std::shared_ptr<EventContext>& context)
{
    // A push raised by another character is ignored; only a mid-jump from another character
    // counts.
    if (event->type() != EventTypePush) {
        applyPower(event, context);
    }
}

void PushEventHandler::applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context)
{
    // pushPending stays set from starting the animation until the contact, so repeated events add
    // no second listener.
    if (!isContextComplete(context) || pushPending) {
        return;
    }
    const auto player = context->goodCharacter();
    const auto attacker = context->badCharacter();
    if (!player || !attacker || player->isVictimOfOpponentsPower()) {
        return;
    }
    const LandGrid& land = *context->land();
    if (!Contact::sameRowCloserThan(*player, *attacker, land, land.cellWidth())) {
        return;
    }
    raiseEventOnCharacter(EventTypeStopMoving, event, context, event->data(), player);
    raiseEventOnCharacter(EventTypeStopAfterStep, event, context, event->data(), attacker);
    // The copy targets the attacker, so at contact the player is found as the context's other
    // character.
    const std::shared_ptr<Event> copy =
        BaseEvent::eventWithType(event->type(), event->data(), attacker, event->callbackTarget(),
                                 event->callbackSelector(), event->callbackOnEventType());
    // The direction is fixed now, from the two positions, not at contact.
    const bool pushRight = Contact::isRightOf(*attacker, *player);
    pushPending = true;
    // The listener holds the copy and the context until the hand touches;
    // the attacker's clean-up drops it if the hand never does.
    addAnimationCallbackDataOnTarget(
        *attacker,
        [this, copy, context, pushRight](const std::any&) { raiseOnPushedEventOnOpponent(copy, context, pushRight); },
        SkeletonEventPushContact, {});
    attacker->playAnimation(pushRight ? PushRightAnimation : PushLeftAnimation, false);
    context->scene()->playSound(ThudSound);
}

void PushEventHandler::raiseOnPushedEventOnOpponent(const std::shared_ptr<Event>& copy,
                                                    const std::shared_ptr<EventContext>& context, bool pushRight)
{
    pushPending = false;
    const auto attacker = copy->target();
    const auto player = context->getOtherCharacter(attacker);
    // A player held by another power, or dead by the time of contact, is not pushed, but the
    // listener is still removed below.
    if (player && !player->isVictimOfOpponentsPower() && !player->isDead()) {
        raiseEventOnOtherCharacter(pushRight ? EventTypePushedRight : EventTypePushedLeft, copy, context,
                                   EventPayload{});
    }
    if (attacker) {
        removeListenerFrom(*attacker);
    }
}

} // namespace quorvane
