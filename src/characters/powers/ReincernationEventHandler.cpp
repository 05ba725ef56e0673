/*
 * Handles a wrong candy eaten. The character is marked dead, stopped and made a victim, then one
 * action sequence blinks it, hides it, brings it back alive at its origin, blinks it again and
 * shows it. The before-reincarnate and after-reincarnate events bracket the sequence. The
 * callbacks hold the handler weakly and skip their step if it is gone.
 */
#include "characters/powers/ReincernationEventHandler.h"

#include "characters/Character.h"
#include "characters/events/Event.h"
#include "characters/events/EventType.h"
#include "platform/engine/actions/Blink.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Hide.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Show.h"

namespace quorvane {

ReincernationEventHandler::ReincernationEventHandler()
{
    addApplicableEvent(EventTypeWrongCandyEaten);
}

void ReincernationEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                             const std::shared_ptr<EventContext>& context)
{
    const std::shared_ptr<Character> character = event->target();
    if (!character) {
        return;
    }
    // The before-reincarnate event is raised before the dead flag is set, so its handlers still
    // see the character alive.
    raiseBeforeReincarnateEvent(event, context);
    raiseEvent(EventTypeStopMoving, event, context);
    // The victim flag stays set for the whole sequence; only raiseAfterReincarnateEvent clears it.
    character->setIsVictimOfOpponentsPower(true);
    const std::weak_ptr<ReincernationEventHandler> weak = weakSelf<ReincernationEventHandler>();
    // Timing: the blink ends at 0.5 s, Hide is instant, onReincarnate runs at 1.5 s, and the
    // second blink ends at 2.0 s.
    character->runAction(Sequence::create({
        Blink::create(BlinkSeconds, Blinks),
        Hide::create(),
        DelayTime::create(HiddenSeconds),
        CallFunc::create([weak, character] {
            if (auto self = weak.lock()) {
                self->onReincarnate(character);
            }
        }),
        Blink::create(BlinkSeconds, Blinks),
        Show::create(),
        CallFunc::create([weak, event, context] {
            if (auto self = weak.lock()) {
                self->raiseAfterReincarnateEvent(event, context);
            }
        }),
    }));
}

void ReincernationEventHandler::raiseBeforeReincarnateEvent(const std::shared_ptr<Event>& event,
                                                            const std::shared_ptr<EventContext>& context)
{
    raiseEvent(EventTypeBeforeReincarnate, event, context);
    // Does not check the target for null; applyOnEvent has already done that before calling it.
    event->target()->setIsDead(true);
}

void ReincernationEventHandler::onReincarnate(const std::shared_ptr<Character>& character)
{
    character->setPosition(character->originPosition());
    // The character becomes visible here, before the second blink, so that blink is seen at the
    // origin.
    character->setVisible(true);
    character->setIsDead(false);
}

void ReincernationEventHandler::raiseAfterReincarnateEvent(const std::shared_ptr<Event>& event,
                                                           const std::shared_ptr<EventContext>& context)
{
    raiseEvent(EventTypeAfterReincarnate, event, context);
    // The after event is raised while the character is still a victim; the flag is cleared after
    // it.
    event->target()->setIsVictimOfOpponentsPower(false);
}

} // namespace quorvane
