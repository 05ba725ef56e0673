/*
 * Lets the bad character push the good one when they meet in a row. A mid-jump of either
 * character, or a push event of its own, triggers applyPower, which stops both, starts the push
 * animation and registers a callback on the attacker's push-contact skeleton event. When the hand
 * touches, raiseOnPushedEventOnOpponent raises the pushed-left or pushed-right event on the other
 * character and removes the listener. pushPending spans this whole window and blocks a second
 * push.
 */
#include "characters/powers/PushEventHandler.h"

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/animation/SkeletonEventValue.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/Contact.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/RepeatForever.h"
#include "platform/engine/actions/Sequence.h"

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
    // A push raised by another character is ignored; its mid-jumps still count.
    if (event->type() != EventTypePush) {
        applyPower(event, context);
    }
}

void PushEventHandler::applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context)
{
    // While a push waits for contact, new triggers are ignored.
    if (!isContextComplete(context) || pushPending) {
        return;
    }
    const auto player = context->goodCharacter();
    const auto attacker = context->badCharacter();
    if (!player || !attacker || player->isVictimOfOpponentsPower()) {
        return;
    }
    const LandGrid& land = *context->land();
    // Only characters in the same row and less than one cell width apart are pushed.
    if (!Contact::sameRowCloserThan(*player, *attacker, land, land.cellWidth())) {
        return;
    }
    // The player stops at once, the attacker only after its current step.
    raiseEventOnCharacter(EventTypeStopMoving, event, context, event->data(), player);
    raiseEventOnCharacter(EventTypeStopAfterStep, event, context, event->data(), attacker);
    // The copy targets the attacker but keeps the original type, data and callback fields; the
    // pushed event is raised from it.
    const std::shared_ptr<Event> copy =
        BaseEvent::eventWithType(event->type(), event->data(), attacker, event->callbackTarget(),
                                 event->callbackSelector(), event->callbackOnEventType());
    // The direction is fixed now and used both for the animation and for the event raised at
    // contact.
    const bool pushRight = Contact::isRightOf(*attacker, *player);
    pushPending = true;
    // The attacker owns its listeners, and the copy and the context hold the
    // attacker: the listener holds them weakly, and an engine action on the
    // attacker keeps them until the hand touches (the attacker's clean-up
    // stops it if the hand never does), so a screen left mid-push is freed.
    using Held = std::pair<std::shared_ptr<Event>, std::shared_ptr<EventContext>>;
    auto held = std::make_shared<Held>(copy, context);
    const auto root = attacker->getRootNode();
    std::weak_ptr<Action> keeper;
    // The repeating no-op callback only holds the captured pair for as long as the action runs on
    // the attacker's root node.
    if (root) {
        keeper = root->runAction(RepeatForever::create(
            Sequence::create({DelayTime::create(KeepAliveSeconds), CallFunc::create([held] {})})));
    }
    // Without a node to keep them on, nothing holds the attacker anyway.
    const std::shared_ptr<Held> kept = root ? nullptr : held;
    const std::weak_ptr<Held> weakHeld = held;
    const std::weak_ptr<Node> weakRoot = root;
    addAnimationCallbackDataOnTarget(*attacker,
                                     [this, weakHeld, kept, keeper, weakRoot, pushRight](const std::any&) {
                                         const auto heldNow = weakHeld.lock();
                                         // The keeper is stopped at contact, ending its hold on
                                         // the pair.
                                         if (auto node = weakRoot.lock(); node && keeper.lock()) {
                                             node->stopAction(keeper.lock());
                                         }
                                         // Nothing is raised when the pair was released before
                                         // contact.
                                         if (heldNow) {
                                             raiseOnPushedEventOnOpponent(heldNow->first, heldNow->second, pushRight);
                                         }
                                     },
                                     SkeletonEventPushContact, {});
    attacker->playAnimation(pushRight ? PushRightAnimation : PushLeftAnimation, false);
    context->scene()->playSound(ThudSound);
}

void PushEventHandler::raiseOnPushedEventOnOpponent(const std::shared_ptr<Event>& copy,
                                                    const std::shared_ptr<EventContext>& context, bool pushRight)
{
    // Pending is cleared first, so a new push can start even when no pushed event follows.
    pushPending = false;
    const auto attacker = copy->target();
    const auto player = context->getOtherCharacter(attacker);
    // A victim or dead opponent is not pushed, but the listener is still removed.
    if (player && !player->isVictimOfOpponentsPower() && !player->isDead()) {
        raiseEventOnOtherCharacter(pushRight ? EventTypePushedRight : EventTypePushedLeft, copy, context,
                                   EventPayload{});
    }
    if (attacker) {
        removeListenerFrom(*attacker);
    }
}

} // namespace quorvane
