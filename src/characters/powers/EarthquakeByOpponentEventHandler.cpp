/*
 * Makes the monster rock in place when an earthquake strikes its row. The event's point gives the
 * shaken row, and a target on another row is left alone. A hit target is marked a victim, told to
 * stop after its step, and then rocked through a chain of rotations. When the chain ends, a weakly
 * held callback clears the victim mark, reports the recovery and resets the character.
 */
#include "characters/powers/EarthquakeByOpponentEventHandler.h"

#include <vector>

#include "characters/Character.h"
#include "characters/events/Event.h"
#include "characters/events/EventType.h"
#include "characters/roster/Dovu.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/RotateBy.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

namespace {
// The rocking, in degrees; it ends upright.
constexpr double RockDegrees[] = {-10, 20, -20, 20, -20, 20, -20, 10};
} // namespace

EarthquakeByOpponentEventHandler::EarthquakeByOpponentEventHandler()
{
    addApplicableEvent(EventTypeEarthquake);
}

void EarthquakeByOpponentEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                                    const std::shared_ptr<EventContext>& context)
{
    const auto player = event->target();
    const auto cell = event->data().getPoint();
    // Rows are compared after truncation, so grid rows 2.1 and 2.9 both count as row 2. A missing
    // target or point ends the handler quietly.
    if (!player || !cell || static_cast<int>(getGridPosition(player, context).y) != static_cast<int>(cell->y)) {
        return;
    }
    player->setIsVictimOfOpponentsPower(true);
    player->setIdleAnimations(false);
    if (auto monster = std::dynamic_pointer_cast<Dovu>(player)) {
        monster->setState(SurprisedState);
    }
    raiseEvent(EventTypeStopAfterStep, event, context);
    // The eight turns of RockSeconds each sum to zero degrees, so the character returns to its
    // starting angle.
    std::vector<std::shared_ptr<FiniteTimeAction>> steps;
    for (const double degrees : RockDegrees) {
        steps.push_back(RotateBy::create(RockSeconds, degrees));
    }
    const std::weak_ptr<EarthquakeByOpponentEventHandler> weak = weakSelf<EarthquakeByOpponentEventHandler>();
    // The handler is captured weakly, so a handler freed mid-shake only skips the reset and the
    // sequence still finishes.
    steps.push_back(CallFunc::create([weak, event, context] {
        if (auto self = weak.lock()) {
            self->resetVictimState(event, context);
        }
    }));
    player->runAction(Sequence::create(std::move(steps)));
}

void EarthquakeByOpponentEventHandler::resetVictimState(const std::shared_ptr<Event>& event,
                                                        const std::shared_ptr<EventContext>& context)
{
    const auto player = event->target();
    if (!player) {
        return;
    }
    player->setIsVictimOfOpponentsPower(false);
    raiseEvent(EventTypeVictimRecovered, event, context);
    player->resetCharacter();
}

} // namespace quorvane
