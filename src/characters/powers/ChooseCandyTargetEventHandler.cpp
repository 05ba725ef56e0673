/*
 * Decides where the ruveduz walks next and how long it waits first. getWaitTimeoutRhs sets the
 * wait from the ratio of all correct candies to those left. onPerformPeriodicAction draws correct
 * or wrong and raises a MoveTo to the cell that findNextDestination answers. A candy on the
 * character's own cell is skipped. When the list is empty or the picks run out, getRandomPosition
 * takes any cell other than its own, with the row range set by whether the device is a tablet.
 */
#include "characters/powers/ChooseCandyTargetEventHandler.h"

#include <algorithm>
#include <cmath>

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "data/util/QuorvaneRandom.h"
#include "data/util/QuorvaneUtil.h"

namespace quorvane {

ChooseCandyTargetEventHandler::ChooseCandyTargetEventHandler()
{
    addApplicableEvent(EventTypeCountDown);
    addApplicableEvent(EventTypeMoveEnded);
    addApplicableEvent(EventTypeAfterReincarnate);
}

int ChooseCandyTargetEventHandler::getWaitTimeoutRhs(const std::shared_ptr<EventContext>& context)
{
    const auto scene = context ? context->scene() : nullptr;
    const int total = scene ? scene->getTotalCorrectAnswers() : 0;
    const auto remaining = scene ? scene->getAnswersPositions().size() : 0;
    int base = 0;
    if (remaining == 0) {
        // Nothing left to chase: the longest wait; a board that never had a
        // correct candy waits the shortest (and divides nothing by nothing).
        base = total == 0 ? 0 : MaxShortWait;
    } else {
        // Example: 12 correct in all with 5 left gives 2.4, rounded up to 3, so the wait is 4 to
        // 6. With 30 and 2 left, 15 is capped at 5, giving 6 to 8.
        const float share = static_cast<float>(total) / static_cast<float>(remaining);
        base = std::min(MaxShortWait, static_cast<int>(std::ceil(share)));
    }
    return QuorvaneRandom::getSharedInstance().randomBetween(base + 1, base + 3);
}

void ChooseCandyTargetEventHandler::onPerformPeriodicAction(const std::shared_ptr<Event>& event,
                                                            const std::shared_ptr<EventContext>& context)
{
    if (!context || !context->scene() || !context->land() || !event->target()) {
        return;
    }
    // Draws of 1 to 60 out of 1..100 pick a correct candy, so about 60 times in 100.
    const bool correct = QuorvaneRandom::getSharedInstance().randomBetween(1, 100) < CorrectBelow;
    const Point destination = findNextDestination(correct, event, context);
    auto walk = BaseEvent::eventWithType(EventTypeMoveTo, destination, *event);
    raiseEvent(EventTypeMoveTo, walk, context);
}

Point ChooseCandyTargetEventHandler::findNextDestination(bool correct, const std::shared_ptr<Event>& event,
                                                         const std::shared_ptr<EventContext>& context)
{
    const auto scene = context->scene();
    const std::vector<Point> positions = correct ? scene->getAnswersPositions() : scene->getInCorrectAnswersPositions();
    if (positions.empty()) {
        return getRandomPosition(event, context);
    }
    const Point own = ownCell(event, context);
    const int count = static_cast<int>(positions.size());
    QuorvaneRandom& random = QuorvaneRandom::getSharedInstance();
    // Picks may repeat. With three candies at most two picks are judged, and the third falls back
    // to a random cell even if it hit a valid candy.
    for (int picks = 1;; ++picks) {
        const Point cell = positions[static_cast<std::size_t>(random.randomBetween(0, count - 1))];
        // Counted before the cell is judged: the n-th pick always falls back.
        if (picks >= count) {
            return getRandomPosition(event, context);
        }
        if (cell != own) {
            // Negative coordinates are raised to 0 before the walk.
            return Point{std::max(cell.x, 0.0), std::max(cell.y, 0.0)};
        }
    }
}

Point ChooseCandyTargetEventHandler::getRandomPosition(const std::shared_ptr<Event>& event,
                                                       const std::shared_ptr<EventContext>& context)
{
    const Point own = ownCell(event, context);
    const int lastRow = QuorvaneUtil::getSharedInstance().isIpad() ? TabletLastRow : PhoneLastRow;
    QuorvaneRandom& random = QuorvaneRandom::getSharedInstance();
    Point cell;
    // Repeats until the cell differs from the own cell; with six columns another cell always
    // exists, so the loop ends.
    do {
        cell = Point{static_cast<double>(random.randomBetween(0, LastColumn)),
                     static_cast<double>(random.randomBetween(0, lastRow))};
    } while (cell == own);
    return cell;
}

Point ChooseCandyTargetEventHandler::ownCell(const std::shared_ptr<Event>& event,
                                             const std::shared_ptr<EventContext>& context) const
{
    const auto land = context ? context->land() : nullptr;
    const auto character = event ? event->target() : nullptr;
    if (!land || !character) {
        // Without land or target the own cell is (0, 0), which is then avoided like any own cell.
        return Point{};
    }
    const Point position = character->getPosition();
    return land->content2GridCoord(static_cast<float>(position.x), static_cast<float>(position.y), true);
}

} // namespace quorvane
