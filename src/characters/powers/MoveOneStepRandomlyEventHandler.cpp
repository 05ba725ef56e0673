/*
 * Decides when and where a ticking walker steps, using the move machinery of MoveEventHandler.
 * Each countdown event goes through canMoveNow; on a due tick the next cell is chosen, the current
 * cell is recorded as previous, and move performs or refuses the step.
 */
#include "characters/powers/MoveOneStepRandomlyEventHandler.h"

#include "characters/Character.h"
#include "characters/events/Event.h"
#include "characters/events/EventType.h"
#include "data/settings/QuorvaneConfiguration.h"
#include "data/util/QuorvaneRandom.h"

namespace quorvane {

MoveOneStepRandomlyEventHandler::MoveOneStepRandomlyEventHandler()
    : every(QuorvaneConfiguration::getSharedInstance().ruveduzMoveEvery() - 1)
{
    addApplicableEvent(EventTypeCountDown);
}

void MoveOneStepRandomlyEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                                   const std::shared_ptr<EventContext>& context)
{
    if (!event->target() || !canMoveNow()) {
        return;
    }
    // The choice must come before previous is overwritten, since chooseRandomNeighbour avoids the
    // old previous; overriding choosers that never call chooseRandomNeighbour still get previous
    // set by the next line.
    const Point next = chooseNextPosition(event, context);
    previous = getGridPosition(event->target(), context);
    event->setData(next);
    move(event, context);
}

bool MoveOneStepRandomlyEventHandler::canMoveNow()
{
    // Example with ruveduzMoveEvery 3, so every is 2: three calls return false as the counter
    // reaches 1, 2 and 3, then the fourth returns true and restarts it, one step per four ticks; a
    // configured 0 steps on every tick.
    if (every < ticksSinceLastMove) {
        ticksSinceLastMove = 0;
        return true;
    }
    ++ticksSinceLastMove;
    return false;
}

Point MoveOneStepRandomlyEventHandler::chooseNextPosition(const std::shared_ptr<Event>& event,
                                                          const std::shared_ptr<EventContext>& context)
{
    return chooseRandomNeighbour(getGridPosition(event->target(), context));
}

Point MoveOneStepRandomlyEventHandler::chooseRandomNeighbour(const Point& current)
{
    const Point neighbours[] = {
        {current.x, current.y - 1}, {current.x - 1, current.y}, {current.x, current.y + 1}, {current.x + 1, current.y}};
    Point next;
    // The four neighbours are distinct, so at most one matches previous and the loop ends after a
    // few draws.
    do {
        next = neighbours[QuorvaneRandom::getSharedInstance().randomBetween(0, 3)];
    } while (next == previous);
    previous = current;
    return next;
}

} // namespace quorvane
