/*
 * Moves DarkFly to a randomly drawn cell on a countdown schedule or when the story forces it.
 * canMoveNow counts ticks against the configured interval. getPositionsToAvoid reads the story's
 * avoid list from the event's dictionary. applyOnEvent then draws cells until one is allowed,
 * stores the cell being left, and hands the destination to the shared move logic. jumpTarget
 * replaces the jump with a straight flight timed by distance, followed by the base class's closing
 * actions.
 */
#include "characters/powers/FlyRandomlyEventHandler.h"

#include <any>
#include <cmath>

#include <spdlog/spdlog.h>

#include "characters/Character.h"
#include "characters/events/Event.h"
#include "characters/events/EventType.h"
#include "data/settings/QuorvaneConfiguration.h"
#include "data/util/QuorvaneRandom.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

namespace {
// A cell of the story's avoid list: two numbers, as a list or a point.
std::optional<Point> cellFrom(const std::any& item)
{
    if (const auto* point = std::any_cast<Point>(&item)) {
        return *point;
    }
    // An integer vector with at least two entries is read as column then row, and any extra
    // entries are ignored.
    if (const auto* pair = std::any_cast<std::vector<int>>(&item); pair && pair->size() >= 2) {
        return Point{double((*pair)[0]), double((*pair)[1])};
    }
    if (const auto* list = std::any_cast<EventPayload::Array>(&item); list && list->size() >= 2) {
        // Each element of a list may be an int or a double; any other element type rejects the
        // whole item.
        const auto number = [](const std::any& value) -> std::optional<double> {
            if (const auto* whole = std::any_cast<int>(&value)) {
                return *whole;
            }
            if (const auto* real = std::any_cast<double>(&value)) {
                return *real;
            }
            return std::nullopt;
        };
        const auto column = number((*list)[0]);
        const auto row = number((*list)[1]);
        if (column && row) {
            return Point{*column, *row};
        }
    }
    return std::nullopt;
}

bool sameCell(const Point& a, const Point& b)
{
    // Cells match after truncation, so 2.9 and 2.1 count as the same column.
    return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.y) == static_cast<int>(b.y);
}
} // namespace

FlyRandomlyEventHandler::FlyRandomlyEventHandler()
    : moveEvery(QuorvaneConfiguration::getSharedInstance().ruveduzMoveEvery() - 1)
{
    addApplicableEvent(EventTypeCountDown);
    addApplicableEvent(EventTypeFlyRandomly);
}

bool FlyRandomlyEventHandler::canMoveNow()
{
    // With the setting at 3, moveEvery is 2, so the calls go false, false, false, true and one
    // call in four flies.
    if (timeFromLastMove > moveEvery) {
        timeFromLastMove = 0;
        return true;
    }
    ++timeFromLastMove;
    return false;
}

std::vector<Point> FlyRandomlyEventHandler::getPositionsToAvoid(const Event& event)
{
    std::vector<Point> cells;
    const auto* dictionary = event.data().getDictionary();
    if (dictionary == nullptr) {
        return cells;
    }
    const auto found = dictionary->find(AvoidKey);
    if (found == dictionary->end()) {
        return cells;
    }
    if (const auto* list = std::any_cast<EventPayload::Array>(&found->second)) {
        for (const auto& item : *list) {
            if (const auto cell = cellFrom(item)) {
                cells.push_back(*cell);
            }
        }
    }
    return cells;
}

bool FlyRandomlyEventHandler::isPositionOneOf(const std::vector<Point>& positions, const Point& cell)
{
    for (const auto& position : positions) {
        if (sameCell(position, cell)) {
            return true;
        }
    }
    return false;
}

void FlyRandomlyEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                           const std::shared_ptr<EventContext>& context)
{
    // The count is taken before any check, so every event ticks it, including forced ones and ones
    // without a target.
    const bool now = canMoveNow();
    const auto fly = event->target();
    // A forced flight ignores the count, while a countdown tick flies only on its turn.
    if ((!now && event->type() != EventTypeFlyRandomly) || !fly) {
        return;
    }
    const std::vector<Point> avoid = getPositionsToAvoid(*event);
    const Point current = getGridPosition(fly, context);
    const auto allowed = [&](const Point& cell) {
        return !sameCell(cell, previous) && !sameCell(cell, current) && !isPositionOneOf(avoid, cell);
    };
    // The draw repeats until a cell qualifies: make sure one does.
    bool anyAllowed = false;
    // The 6 by 6 scan stops at the first allowed cell; without it, the do-while below would never
    // end once every cell is excluded.
    for (int column = 0; column <= LastDrawnCell && !anyAllowed; ++column) {
        for (int row = 0; row <= LastDrawnCell && !anyAllowed; ++row) {
            anyAllowed = allowed(Point{double(column), double(row)});
        }
    }
    if (!anyAllowed) {
        spdlog::warn("DarkFly has no cell left to fly to; it stays");
        return;
    }
    QuorvaneRandom& random = QuorvaneRandom::getSharedInstance();
    Point cell;
    do {
        const int column = random.randomBetween(0, LastDrawnCell);
        const int row = random.randomBetween(0, LastDrawnCell);
        cell = Point{double(column), double(row)};
    } while (!allowed(cell));
    // previous records the cell being left, so the next flight cannot return straight to it.
    previous = current;
    // The destination overwrites the event's data before move reads it.
    event->setData(cell);
    move(event, context);
}

std::shared_ptr<Action> FlyRandomlyEventHandler::jumpTarget(Character& character, const Point& destination,
                                                            const std::shared_ptr<Event>& event,
                                                            const std::shared_ptr<EventContext>& context,
                                                            std::uint64_t step)
{
    const Point from = character.getPosition();
    const double distance = std::hypot(destination.x - from.x, destination.y - from.y);
    // The duration is distance over speed, so a 500-point flight takes 0.5 s.
    std::vector<std::shared_ptr<FiniteTimeAction>> steps{MoveTo::create(distance / FlightSpeed, destination)};
    for (auto& closing : closingActions(event, context, step)) {
        steps.push_back(std::move(closing));
    }
    return character.runAction(Sequence::create(std::move(steps)));
}

} // namespace quorvane
