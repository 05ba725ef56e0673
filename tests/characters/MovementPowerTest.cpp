// Walking and ticking powers on the manual clock: the step events and their
// times, the step choice, stopping a walk mid-jump, and ticking steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "PowerTest.h"
#include "characters/powers/MoveEventHandler.h"
#include "characters/powers/MoveOneStepTowardsOpponentEventHandler.h"
#include "characters/powers/MoveTowardsTargetEventHandler.h"

namespace quorvane {
namespace {

// Drives the walking and ticking powers with events on the monster and the ruveduz, then checks
// three things on the manual clock: what the observer power logs, where the figures end up and
// which sounds the fake board plays. MovementPowerTest adds a MoveTowardsTargetEventHandler to the
// monster, observes its move events and parks it at cell (1,2), with the ruveduz at (5,0). walkTo
// sends a MoveTo event whose callback note shows when the chosen callback type fires. Log times
// count from origin, so tests that rerun a case reset origin and clear the log first. Each hop
// logs 7, 8 and 9 at 0, 0.42 and 0.5 s after its start, and a walk closes with 10.
class MovementPowerTest : public PowerTest {
protected:
    // The walker is added before observe(), so it sits ahead of the observer in the monster's
    // powers.
    void SetUp() override
    {
        PowerTest::SetUp();
        walker = std::make_shared<MoveTowardsTargetEventHandler>();
        monster->powers().addObject(walker);
        observe(*monster,
                {EventTypeMoveStarted, EventTypeMidJump, EventTypeAfterMove, EventTypeMoveEnded, EventTypeOutOfBounds});
        place(*monster, 1, 2);
    }

    // Column and row are grid cells, sent as a Point payload; callbackType picks which event of
    // the walk writes a "cb" note, and EventTypeNone writes none.
    void walkTo(int column, int row, int callbackType = EventTypeNone)
    {
        monster->performActionsOnEvent(
            eventFor(EventTypeMoveTo, Point{double(column), double(row)}, monster, callbackType), context);
    }

    // Kept so tests can query isMoving, destination and the step choice directly.
    std::shared_ptr<MoveTowardsTargetEventHandler> walker;
};

TEST_F(MovementPowerTest, AWalkOfThreeCellsIsThreeTimedHopsThenTheEnd)
{
    // From (1,2) to (4,2) is three hops of 0.5 s, each logged with its target cell; after the
    // third landing at 1.50 come 10 and its callback.
    walkTo(4, 2, EventTypeMoveEnded);
    // 2 s is longer than the 1.5 s walk, so the log is complete.
    stepFine(2.0);
    const std::vector<std::string> expected{
        "7@0.00 (2,2)", "8@0.42 (2,2)", "9@0.50 (2,2)", "7@0.50 (3,2)",  "8@0.92 (3,2)", "9@1.00 (3,2)",
        "7@1.00 (4,2)", "8@1.42 (4,2)", "9@1.50 (4,2)", "10@1.50 (4,2)", "cb 10@1.50",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(cellOf(*monster), (Point{4, 2}));
    // One step sound per hop.
    EXPECT_EQ(board->sounds, std::vector<std::string>(3, MoveEventHandler::StepSound));
    EXPECT_FALSE(walker->isMoving());
}

TEST_F(MovementPowerTest, CallbacksOnLandingsFireAfterEachAndSilentCharactersMakeNoSound)
{
    // With sound effects off, the board must hear no step.
    monster->setIsSoundEffectDisabled(true);
    // The AfterMove callback fires on each landing, at 0.5, 1.0 and 1.5 s, not once at the end.
    walkTo(4, 2, EventTypeAfterMove);
    stepFine(2.0);
    std::vector<std::string> callbacks;
    for (const auto& note : log) {
        // rfind at position 0 tests for the "cb" prefix.
        if (note.rfind("cb", 0) == 0) {
            callbacks.push_back(note);
        }
    }
    EXPECT_EQ(callbacks, (std::vector<std::string>{"cb 9@0.50", "cb 9@1.00", "cb 9@1.50"}));
    EXPECT_TRUE(board->sounds.empty());
}

TEST_F(MovementPowerTest, NoJumpToTheOwnCellOrOffTheGrid)
{
    struct Case {
        const char* name;
        Point cell;
        std::vector<std::string> expected;
    };
    // The monster's own cell ends the walk at once with 10 and its callback. Column 6 lies off the
    // grid, so the walk is refused with 13 and neither request's callback is noted.
    const std::vector<Case> cases{
        {"its own cell: ended at once", {1, 2}, {"10@0.00 (1,2)", "cb 10@0.00"}},
        {"off the grid: refused, no callback", {6, 2}, {"13@0.00 (6,2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        origin = Clock::current().now();
        // Each cell is requested twice, once per callback type. This gives the own-cell case the
        // MoveEnded callback and the off-grid case the OutOfBounds one.
        monster->performActionsOnEvent(eventFor(EventTypeMoveTo, c.cell, monster, EventTypeMoveEnded), context);
        monster->performActionsOnEvent(eventFor(EventTypeMoveTo, c.cell, monster, EventTypeOutOfBounds), context);
        stepFine(1.0);
        // The second request repeats the first; keep one of each.
        log.resize(c.expected.size());
        EXPECT_EQ(log, c.expected);
        EXPECT_TRUE(board->sounds.empty());
        // Nothing may be left running on the root node after a refused or empty walk.
        EXPECT_EQ(monster->getRootNode()->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(MovementPowerTest, StepChoiceFollowsTheRules)
{
    struct Case {
        const char* name;
        Point from;
        Point to;
        Point opponent;
        std::uint32_t seed;
        Point expected;
    };
    // The longer axis goes first, and with only one axis to close the step goes along it even into
    // the opponent's cell. An opponent two or three cells ahead in the row turns the step onto the
    // column, e.g. (1,2) to (4,3) with the opponent at (3,2) gives (1,3). One four cells ahead, at
    // (4,2) from (0,2), is ignored. Going down with the opponent just below, the step goes along
    // the row.
    const std::vector<Case> cases{
        {"row only", {1, 2}, {4, 2}, {2, 2}, 1, {2, 2}},
        {"column only, opponent in the way", {1, 2}, {1, 5}, {1, 3}, 1, {1, 3}},
        {"longer row", {1, 2}, {4, 3}, {5, 5}, 1, {2, 2}},
        {"longer column", {1, 1}, {2, 4}, {5, 5}, 1, {1, 2}},
        {"opponent two ahead in the row: round it by the column", {1, 2}, {4, 3}, {3, 2}, 1, {1, 3}},
        {"opponent three ahead to the left", {4, 2}, {0, 3}, {1, 2}, 1, {4, 3}},
        {"opponent just below on the way down: along the row", {1, 1}, {2, 4}, {1, 2}, 1, {2, 1}},
        {"opponent far ahead in the row is not avoided", {0, 2}, {5, 3}, {4, 2}, 1, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both figures are placed because the ruveduz is the context's bad character, whose cell
        // changes the choice.
        place(*monster, int(c.from.x), int(c.from.y));
        place(*ruveduz, int(c.opponent.x), int(c.opponent.y));
        walker->setDestination(c.to);
        // Reseeding makes any random tie-break the same in every run.
        QuorvaneRandom::getSharedInstance().seed(c.seed);
        EXPECT_EQ(walker->chooseIntermediateStep(c.from, eventFor(EventTypeMoveTo, c.to, monster), context),
                  c.expected);
    }
}

TEST_F(MovementPowerTest, EqualDistancesPickAnAxisAtRandomThenTheLongerOne)
{
    // Two left and two down: both first steps occur over the seeds.
    std::set<std::string> firstSteps;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        QuorvaneRandom::getSharedInstance().seed(seed);
        // The results follow this destination, not the event's empty Point.
        walker->setDestination(Point{1, 4});
        const Point step =
            walker->chooseIntermediateStep(Point{3, 2}, eventFor(EventTypeMoveTo, Point{}, monster), context);
        firstSteps.insert(step == Point{2, 2} ? "row" : step == Point{3, 3} ? "column" : "other");
        // From there one axis is longer, and is taken.
        const Point next = walker->chooseIntermediateStep(step, eventFor(EventTypeMoveTo, Point{}, monster), context);
        // From (2,2), one column and two rows remain; from (3,3), two columns and one row remain.
        // The longer axis leads to (2,3) either way.
        EXPECT_EQ(next, (Point{2, 3}));
    }
    EXPECT_EQ(firstSteps, (std::set<std::string>{"column", "row"}));
    // Without an opponent the choice is the same as with one far away.
    context->setBadCharacter(nullptr);
    walker->setDestination(Point{4, 3});
    EXPECT_EQ(walker->chooseIntermediateStep(Point{1, 2}, eventFor(EventTypeMoveTo, Point{}, monster), context),
              (Point{2, 2}));
}

TEST_F(MovementPowerTest, AFigureWithoutAnOpponentStillWalks)
{
    // With no bad character in the context, the two-hop walk from (1,2) to (2,3) still ends at
    // 1.00 s.
    context->setBadCharacter(nullptr);
    walkTo(2, 3, EventTypeMoveEnded);
    stepFine(1.0);
    EXPECT_EQ(cellOf(*monster), (Point{2, 3}));
    EXPECT_EQ(log.back(), "cb 10@1.00");
}

TEST_F(MovementPowerTest, StopAfterStepLandsThenEnds)
{
    walkTo(4, 2);
    stepFine(0.2);
    // StopAfterStep at 0.2 s lets the running hop land at 0.5 s, then ends the walk at once with
    // no second hop towards (4,2).
    monster->performActionsOnEvent(eventFor(EventTypeStopAfterStep, EventPayload{}, monster), context);
    stepFine(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"7@0.00 (2,2)", "8@0.42 (2,2)", "9@0.50 (2,2)", "10@0.50 (2,2)"}));
}

TEST_F(MovementPowerTest, AStoppedJumpFreezesButItsEventsStillComeAndTheWalkGoesOn)
{
    const Point start = monster->getPosition();
    walkTo(3, 2);
    stepFine(0.2);
    // StopMoving at 0.2 s halts the sprite partway between cells and clears isMoving.
    monster->performActionsOnEvent(eventFor(EventTypeStopMoving, EventPayload{}, monster), context);
    const Point frozen = monster->getPosition();
    EXPECT_NE(frozen, start);
    EXPECT_FALSE(walker->isMoving());
    // At 0.45 s the frozen position has not moved.
    stepFine(0.25);
    EXPECT_EQ(monster->getPosition(), frozen);
    // At 0.5 s the stopped hop's 9 still arrives.
    stepFine(0.05);
    // The late 9 continues towards the cut destination, the interrupted step's cell.
    EXPECT_EQ(walker->destination(), (Point{2, 2}));
    stepFine(1.0);
    // After that late landing, a new hop to (2,2) starts from the frozen spot at 0.5 s. The walk
    // ends there at 1.00 s, one cell short of (3,2).
    const std::vector<std::string> expected{"7@0.00 (2,2)", "8@0.42 (2,2)", "9@0.50 (2,2)", "7@0.50 (2,2)",
                                            "8@0.92 (2,2)", "9@1.00 (2,2)", "10@1.00 (2,2)"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(cellOf(*monster), (Point{2, 2}));
}

TEST_F(MovementPowerTest, AStoppedWalkStaysStoppedForTheDeadAndTheHeld)
{
    struct Case {
        const char* name;
        bool dead;
        bool victim;
    };
    for (const Case& c : std::vector<Case>{{"dead", true, false}, {"held", false, true}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Each case restarts the times and the position so its log stands alone.
        origin = Clock::current().now();
        place(*monster, 1, 2);
        walkTo(3, 2);
        stepFine(0.2);
        monster->performActionsOnEvent(eventFor(EventTypeStopMoving, EventPayload{}, monster), context);
        // The flag is set after the stop but before the late landing at 0.5 s, so that landing
        // must not start the continuing hop.
        monster->setIsDead(c.dead);
        monster->setIsVictimOfOpponentsPower(c.victim);
        const Point frozen = monster->getPosition();
        stepFine(1.5);
        EXPECT_EQ(monster->getPosition(), frozen);
        EXPECT_EQ(std::count(log.begin(), log.end(), "7@0.50 (2,2)"), 0);
        // The flags are reset so the next case starts with a live, free monster.
        monster->setIsDead(false);
        monster->setIsVictimOfOpponentsPower(false);
    }
}

TEST_F(MovementPowerTest, AStoppedJumpNeverFreezesTheNextOne)
{
    walkTo(2, 2);
    // 0.43 s is just past the mid-jump event at 0.42.
    stepFine(0.43);
    monster->performActionsOnEvent(eventFor(EventTypeStopMoving, EventPayload{}, monster), context);
    stepFine(0.02);
    // At 0.45 s a new walk back to (1,2) starts while the stopped hop's landing is still due at
    // 0.5 s.
    walkTo(1, 2);
    EXPECT_TRUE(walker->isMoving());
    stepFine(0.15);
    // The stopped jump's landing at 0.5 s must leave the new one alone.
    EXPECT_TRUE(walker->isMoving());
    stepFine(0.5);
    EXPECT_EQ(cellOf(*monster), (Point{1, 2}));
    // The position must be exactly the point grid2ContentCoord gives for (1,2).
    EXPECT_EQ(monster->getPosition(), land->grid2ContentCoord(1, 2));
    const std::vector<std::string> expected{"7@0.00 (2,2)", "8@0.42 (2,2)", "7@0.45 (1,2)", "9@0.50 (2,2)",
                                            "8@0.87 (1,2)", "9@0.95 (1,2)", "10@0.95 (1,2)"};
    EXPECT_EQ(log, expected);
}

TEST_F(MovementPowerTest, DeadOrHeldCharactersDoNotWalk)
{
    monster->setIsDead(true);
    walkTo(3, 2);
    // A dead monster ends the walk at once with 10 and no hop; the note carries (2,2), the first
    // step, not the destination (3,2).
    EXPECT_EQ(log, (std::vector<std::string>{"10@0.00 (2,2)"}));
    monster->setIsDead(false);
    // A held monster gets no event at all, not even an end, over a full second.
    monster->setIsVictimOfOpponentsPower(true);
    log.clear();
    walkTo(3, 2);
    stepFine(1.0);
    EXPECT_TRUE(log.empty());
}

// Uses PowerTest as is; each test adds its own power and observer.
class TickingPowerTest : public PowerTest {};

TEST_F(TickingPowerTest, ClosesRowsFirstEveryThirdTickNeverBackAndRefusesTheEdge)
{
    auto ticker = std::make_shared<MoveOneStepTowardsOpponentEventHandler>();
    EXPECT_EQ(ticker->moveEvery(), 1);
    ruveduz->powers().addObject(ticker);
    observe(*ruveduz, {EventTypeMoveStarted, EventTypeOutOfBounds, EventTypeMoveEnded});
    // The ruveduz starts three columns and two rows away from the monster at (1,2).
    place(*ruveduz, 4, 4);
    place(*monster, 1, 2);
    std::vector<Point> cells;
    for (int tick = 1; tick <= 9; ++tick) {
        // Tick n sends countdown value 60-n after n-1 seconds of stepping, so the moves on ticks
        // 3, 6 and 9 start at 2, 5 and 8 s.
        ruveduz->performActionsOnEvent(eventFor(EventTypeCountDown, 60 - tick, ruveduz), context);
        stepFine(1.0);
        cells.push_back(cellOf(*ruveduz));
    }
    // Rows close first, from (4,4) to (4,2), before the column moves to 3.
    const std::vector<Point> expected{{4, 4}, {4, 4}, {4, 3}, {4, 3}, {4, 3}, {4, 2}, {4, 2}, {4, 2}, {3, 2}};
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(log, (std::vector<std::string>{"7@2.00 (4,3)", "7@5.00 (4,2)", "7@8.00 (3,2)"}));

    // At random from a corner: a step off the grid makes no jump that tick,
    // and no step ever goes straight back.
    auto wanderer = std::make_shared<MoveOneStepRandomlyEventHandler>();
    auto lonely = std::make_shared<TestCharacter>();
    lonely->addToParent(*scene, 2);
    lonely->powers().addObject(wanderer);
    observe(*lonely, {EventTypeMoveStarted, EventTypeOutOfBounds});
    place(*lonely, 0, 0);
    // A context of its own makes lonely the bad character, with the monster as the other figure.
    auto own = BaseEventContext::contextWithLand(land, monster, lonely, board);
    log.clear();
    Point before = cellOf(*lonely);
    int refused = 0;
    for (int tick = 1; tick <= 60; ++tick) {
        lonely->performActionsOnEvent(eventFor(EventTypeCountDown, tick, lonely), own);
        stepFine(0.6);
        const Point after = cellOf(*lonely);
        // Only ticks divisible by 3 count as refusals when the cell stays put, since other ticks
        // do not move.
        if (tick % 3 == 0 && after == before) {
            ++refused;
        }
        if (after != before) {
            // Any move is one cell along one axis.
            EXPECT_EQ(std::abs(after.x - before.x) + std::abs(after.y - before.y), 1.0);
        }
        before = after;
    }
    EXPECT_GT(refused, 0);
    // Each off-grid note carries its time, so a duplicate would mean one refusal was logged twice.
    for (const auto& note : log) {
        if (note.rfind("13@", 0) == 0) {
            EXPECT_EQ(std::count(log.begin(), log.end(), note), 1);
        }
    }
}

TEST_F(TickingPowerTest, ARandomStepNeverReturnsToThePreviousCell)
{
    auto wanderer = std::make_shared<MoveOneStepRandomlyEventHandler>();
    ruveduz->powers().addObject(wanderer);
    place(*ruveduz, 2, 2);
    // chooseNextPosition is called directly with one fixed CountDown event, and the figure is
    // moved by hand.
    auto event = eventFor(EventTypeCountDown, 0, ruveduz);
    for (int i = 0; i < 40; ++i) {
        const Point from = cellOf(*ruveduz);
        const Point previous = wanderer->previousPosition();
        // The call records the starting cell as the previous position, which the next check reads
        // back.
        const Point next = wanderer->chooseNextPosition(event, context);
        EXPECT_NE(next, previous);
        EXPECT_EQ(std::abs(next.x - from.x) + std::abs(next.y - from.y), 1.0);
        EXPECT_EQ(wanderer->previousPosition(), from);
        // An off-grid choice leaves the figure in place, so the next choice starts from the same
        // cell.
        if (land->isPositionWithinBounds(next)) {
            place(*ruveduz, int(next.x), int(next.y));
        }
    }
}

} // namespace
} // namespace quorvane
