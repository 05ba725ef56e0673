/*
 * Drives a multi-step walk, keeping the destination in target and the step being taken in step. A
 * MoveTo sets the destination and starts walking if no hop is in flight. Each landing comes back
 * through the raiseEvent override, which calls moveTowardsDestination to pick the next step with
 * chooseIntermediateStep and start it. The two stop events work by shrinking the destination to
 * the last chosen step, so the walk ends there.
 */
#include "characters/powers/MoveTowardsTargetEventHandler.h"

#include <cmath>
#include <optional>

#include "characters/Character.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "data/util/QuorvaneRandom.h"

namespace quorvane {

MoveTowardsTargetEventHandler::MoveTowardsTargetEventHandler()
{
    addApplicableEvent(EventTypeMoveTo);
    addApplicableEvent(EventTypeStopMoving);
    addApplicableEvent(EventTypeStopAfterStep);
}

void MoveTowardsTargetEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                                 const std::shared_ptr<EventContext>& context)
{
    switch (event->type()) {
    case EventTypeStopMoving:
        // The hop stops at once and moving is cleared, so a later MoveTo can start walking without
        // waiting for a landing.
        releaseCurrentJump();
        setIsMoving(false);
        target = step;
        break;
    case EventTypeStopAfterStep:
        // The hop goes on; its landing finds the character on its destination and raises 10.
        target = step;
        break;
    case EventTypeMoveTo: {
        const auto land = context ? context->land() : nullptr;
        const auto cell = event->data().getPoint();
        if (!land || !cell || !event->target()) {
            return;
        }
        if (land->isPositionWithinBounds(*cell)) {
            target = *cell;
            // A step in flight takes the new destination up when it lands.
            if (!isMoving()) {
                moveTowardsDestination(event, context);
            }
        } else {
            // Dispatched, not raised: no callback is owed for it.
            event->target()->performActionsOnEvent(BaseEvent::eventWithType(EventTypeOutOfBounds, *cell, *event),
                                                   context);
        }
        break;
    }
    default:
        break;
    }
}

void MoveTowardsTargetEventHandler::raiseEvent(int type, const std::shared_ptr<Event>& parent,
                                               const std::shared_ptr<EventContext>& context)
{
    BaseEventHandler::raiseEvent(type, parent, context);
    // raiseAfterMoveEvent goes through raiseEvent, so every landing reaches here; for the current
    // step moving is already cleared and the next move runs, while a stale step's landing finds
    // moving set and its move is dropped.
    if (type == EventTypeAfterMove) {
        moveTowardsDestination(parent, context);
    }
}

void MoveTowardsTargetEventHandler::moveTowardsDestination(const std::shared_ptr<Event>& event,
                                                           const std::shared_ptr<EventContext>& context)
{
    const std::shared_ptr<Character> character = event ? event->target() : nullptr;
    if (!character) {
        return;
    }
    const Point current = getGridPosition(character, context);
    // Arrival goes through the base raise directly, bypassing this class's landing hook.
    if (current == target) {
        BaseEventHandler::raiseEvent(EventTypeMoveEnded, event, context);
        return;
    }
    // No event is raised here, so nothing reports the pause.
    if (character->isVictimOfOpponentsPower()) {
        return;
    }
    step = chooseIntermediateStep(current, event, context);
    // The step is written into the event, which move reads as its destination cell.
    event->setData(step);
    move(event, context);
}

Point MoveTowardsTargetEventHandler::chooseIntermediateStep(const Point& current, const std::shared_ptr<Event>& event,
                                                            const std::shared_ptr<EventContext>& context)
{
    const double x = current.x;
    const double y = current.y;
    // Differences are truncated to whole cells, and each sign defaults to +1 for a zero
    // difference.
    const double dx = std::trunc(target.x - x);
    const double dy = std::trunc(target.y - y);
    const double sx = dx < 0 ? -1.0 : 1.0;
    const double sy = dy < 0 ? -1.0 : 1.0;
    const Point alongRow{x + sx, y};
    const Point alongColumn{x, y + sy};
    if (dy == 0) {
        return alongRow;
    }
    if (dx == 0) {
        return alongColumn;
    }
    // A missing opponent is far away.
    std::optional<Point> opponent;
    if (context) {
        if (auto other = context->getOtherCharacter(event->target())) {
            opponent = getGridPosition(other, context);
        }
    }
    // An opponent in the same row, at most AvoidCells cells ahead in the walking direction, makes
    // the walker leave the row. Example: at (2,2) heading for (6,4) with the opponent at (4,2), dx
    // is 4, dy is 2 and the opponent is 2 cells ahead, so the step is (2,3); without that
    // opponent, |dx| > |dy| gives (3,2).
    if (opponent && opponent->y == y) {
        for (int ahead = 1; ahead <= AvoidCells; ++ahead) {
            if (opponent->x == x + ahead * sx) {
                return alongColumn;
            }
        }
    }
    // Otherwise the longer axis wins, except that a column step onto the opponent's cell becomes a
    // row step; equal distances pick at random.
    if (std::abs(dx) > std::abs(dy)) {
        return alongRow;
    }
    if (opponent && *opponent == alongColumn) {
        return alongRow;
    }
    if (std::abs(dy) > std::abs(dx)) {
        return alongColumn;
    }
    return QuorvaneRandom::getSharedInstance().randomBetween(0, 1) == 0 ? alongRow : alongColumn;
}

} // namespace quorvane
