/*
 * Chooses a walker's next cell so it approaches the context's other character, falling back on the
 * base's random neighbour choice.
 */
#include "characters/powers/MoveOneStepTowardsOpponentEventHandler.h"

#include "characters/Character.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"

namespace quorvane {

namespace {
double sign(double value)
{
    // Zero maps to +1, but it is only called with a non-zero difference.
    return value < 0 ? -1.0 : 1.0;
}
} // namespace

Point MoveOneStepTowardsOpponentEventHandler::chooseNextPosition(const std::shared_ptr<Event>& event,
                                                                 const std::shared_ptr<EventContext>& context)
{
    const Point own = getGridPosition(event->target(), context);
    const auto opponent = context ? context->getOtherCharacter(event->target()) : nullptr;
    if (opponent) {
        const Point other = getGridPosition(opponent, context);
        // Example: own cell (2,5) and opponent (4,1) differ in row, so the step is (2,4); once the
        // rows match, the column moves one towards the opponent.
        if (own.y != other.y) {
            return Point{own.x, own.y + sign(other.y - own.y)};
        }
        if (own.x != other.x) {
            return Point{own.x + sign(other.x - own.x), own.y};
        }
    }
    return chooseRandomNeighbour(own);
}

} // namespace quorvane
