/*
 * Plays the monster's hypnotised dance and then gives it back its control. applyOnEvent stops any
 * walk first, stores the final cell in the event, flags the character as a victim, and queues one
 * engine sequence on it: a pause, nine hops between columns clamped at 0, another pause, then a
 * callback. That callback runs its resets only if the handler and the target still exist; it
 * resets both the hypnotiser and the monster and calls resetVictimStatus, which raises the end
 * events before the victim flag is cleared.
 */
#include "characters/powers/HypnotisedByOpponentEventHandler.h"

#include <algorithm>
#include <vector>

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "characters/powers/HypnotiseEventHandler.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/JumpTo.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

HypnotisedByOpponentEventHandler::HypnotisedByOpponentEventHandler()
{
    addApplicableEvent(EventTypeHypnotised);
}

void HypnotisedByOpponentEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                                    const std::shared_ptr<EventContext>& context)
{
    const auto player = event->target();
    const auto scene = context ? context->scene() : nullptr;
    // The scene's land is preferred and the context's land is the fallback, though getGridPosition
    // below reads the context's land.
    const auto land = scene && scene->getLand() ? scene->getLand() : (context ? context->land() : nullptr);
    if (!player || !land) {
        return;
    }
    raiseEvent(EventTypeStopMoving, event, context);
    const Point cell = getGridPosition(player, context);
    const int x = static_cast<int>(cell.x);
    // Example for column 5: x1 is 4, x2 is 3, x4 is 1, so the hops visit 4, 5, 4, 3, 1, 3, 4, 3,
    // 1; from column 1 every clamped column is 0.
    const int x1 = std::max(x - 1, 0);
    const int x2 = std::max(x - 2, 0);
    const int x4 = std::max(x - 4, 0);
    // Set before the sequence runs, so the event already holds the landing column x4 in the
    // unchanged row when later events are raised from it.
    event->setData(Point{static_cast<double>(x4), cell.y});
    player->setIsVictimOfOpponentsPower(true);
    player->playAnimation(EyesAnimation, true);

    std::vector<std::shared_ptr<FiniteTimeAction>> steps{DelayTime::create(StartSeconds)};
    for (const int column : {x1, x, x1, x2, x4, x2, x1, x2, x4}) {
        const Point point = land->grid2ContentCoord(static_cast<float>(column), static_cast<float>(cell.y));
        steps.push_back(JumpTo::create(HopSeconds, point, HopHeight, 1));
    }
    steps.push_back(DelayTime::create(EndSeconds));
    const std::weak_ptr<HypnotisedByOpponentEventHandler> weak = weakSelf<HypnotisedByOpponentEventHandler>();
    steps.push_back(CallFunc::create([weak, event, context] {
        auto self = weak.lock();
        const auto monster = event->target();
        if (!self || !monster) {
            return;
        }
        // The hypnotiser is the context's bad character; its ring animation ends together with the
        // monster's eyes.
        if (auto hypno = context->badCharacter()) {
            hypno->stopAnimation(HypnotiseEventHandler::RingsAnimation);
            hypno->resetCharacter();
        }
        monster->stopAnimation(EyesAnimation);
        monster->resetCharacter();
        self->resetVictimStatus(event, context);
    }));
    player->runAction(Sequence::create(std::move(steps)));
}

void HypnotisedByOpponentEventHandler::resetVictimStatus(const std::shared_ptr<Event>& event,
                                                         const std::shared_ptr<EventContext>& context)
{
    raiseEvent(EventTypeMoveEnded, event, context);
    raiseEvent(EventTypeVictimRecovered, event, context);
    // The flag is cleared only after both events, so their handlers still see the character as a
    // victim.
    event->target()->setIsVictimOfOpponentsPower(false);
}

} // namespace quorvane
