/*
 * Handles a stung event on the target. It stops the target, marks it as a victim, turns off its
 * idle animations and sets a Dovu to the surprised state. It then runs one sequence: wait, tip
 * over, lie down, hide, reset, turn upright while hidden, wait, move to the origin, show, then
 * clear the flag and raise the recovered event. That totals 1.0 + 0.5 + 1.0 + 0.1 + 1.0 = 3.6 s.
 */
#include "characters/powers/StungByOpponentEventHandler.h"

#include "characters/Character.h"
#include "characters/events/Event.h"
#include "characters/events/EventType.h"
#include "characters/roster/Dovu.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Hide.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/RotateBy.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Show.h"

namespace quorvane {

StungByOpponentEventHandler::StungByOpponentEventHandler()
{
    addApplicableEvent(EventTypeStung);
}

void StungByOpponentEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                               const std::shared_ptr<EventContext>& context)
{
    const auto character = event->target();
    if (!character) {
        return;
    }
    raiseEvent(EventTypeStopMoving, event, context);
    character->setIsVictimOfOpponentsPower(true);
    character->setIdleAnimations(false);
    if (auto monster = std::dynamic_pointer_cast<Dovu>(character)) {
        monster->setState(SurprisedState);
    }
    const std::weak_ptr<StungByOpponentEventHandler> weak = weakSelf<StungByOpponentEventHandler>();
    // Held weakly, so the reset step does nothing once the character is gone.
    const std::weak_ptr<Character> weakCharacter = character;
    // The victim flag stays set through every step until the last callback.
    character->runAction(Sequence::create({
        DelayTime::create(FallDelaySeconds),
        RotateBy::create(FallSeconds, FallDegrees),
        DelayTime::create(LyingSeconds),
        Hide::create(),
        CallFunc::create([weakCharacter] {
            if (auto stung = weakCharacter.lock()) {
                stung->resetCharacter();
            }
        }),
        RotateBy::create(StandUpSeconds, -FallDegrees),
        DelayTime::create(HiddenSeconds),
        MoveTo::create(0.0, character->originPosition()),
        Show::create(),
        CallFunc::create([weak, event, context] {
            auto self = weak.lock();
            // The target is checked again because it may be gone by the time the sequence ends.
            if (!self || !event->target()) {
                return;
            }
            event->target()->setIsVictimOfOpponentsPower(false);
            self->raiseEvent(EventTypeVictimRecovered, event, context);
        }),
    }));
}

} // namespace quorvane
