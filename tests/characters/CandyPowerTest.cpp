// Candy powers on the fake board: eating correct, wrong, eaten and hinted
// candies with their sounds, the rebirth's timing, the change of equation,
// the scene notice, and the ruveduz's waits and target choice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PowerTest.h"
#include "characters/powers/ChangeEquationEventHandler.h"
#include "characters/powers/ChooseCandyTargetEventHandler.h"
#include "characters/powers/CollectCandyEventHandler.h"
#include "characters/powers/MoveTowardsTargetEventHandler.h"
#include "characters/powers/NotifySceneOnMoveEventHandler.h"
#include "characters/powers/ReincernationEventHandler.h"

namespace quorvane {
namespace {

class CandyPowerTest : public PowerTest {
protected:
    void SetUp() override
    {
        PowerTest::SetUp();
        for (const char* power : {"MoveTowardsTargetEventHandler", "CollectCandyEventHandler",
                                  "ReincernationEventHandler", "NotifySceneOnMoveEventHandler"}) {
            // Powers are added by their registered names; the collect-candy handler is then
            // fetched by type so its candy count can be read.
            monster->addPower(power);
        }
        candies = monster->powers().filterUniqueByType<CollectCandyEventHandler>();
        // The observer logs these four event types as "type@time (column,row)", as the expected
        // strings in the tests below show.
        observe(*monster,
                {EventTypeWrongCandyEaten, EventTypeBeforeReincarnate, EventTypeStopMoving, EventTypeAfterReincarnate});
        // This placement sets the origin cell that a reborn monster is sent back to.
        place(*monster, 0, 5); // the start cell
    }

    // The monster stands on the cell (without being placed there) and its walk ends.
    void endWalkOn(int column, int row)
    {
        // Moving the root node directly, instead of calling place, keeps the origin at the start
        // cell while the monster stands on the new one.
        monster->getRootNode()->setPosition(land->grid2ContentCoord(float(column), float(row)));
        monster->performActionsOnEvent(eventFor(EventTypeMoveEnded, Point{double(column), double(row)}, monster),
                                       context);
    }

    std::shared_ptr<CollectCandyEventHandler> candies;
};

TEST_F(CandyPowerTest, CorrectCandiesPlayRisingSoundsAndAWrongOneStartsThemAgain)
{
    // Columns 1, 2 and 4 hold correct candies and column 3 holds a non-correct tag, which counts
    // as a wrong candy.
    board->setTag(1, 5, GameController::TileTagCorrect);
    board->setTag(2, 5, GameController::TileTagCorrect);
    board->setTag(3, 5, 17);
    board->setTag(4, 5, GameController::TileTagCorrect);
    endWalkOn(1, 5);
    endWalkOn(2, 5);
    endWalkOn(3, 5);
    // Two seconds let the rebirth finish, which shows up as "moved 6" in the calls; without the
    // wait the monster would still be dead at column 4 and eat nothing.
    stepFine(2.0);
    endWalkOn(4, 5);

    // The first two correct candies play eat0 then eat1, the wrong one adds no sound, and the
    // fourth starts again at eat0.
    EXPECT_EQ(board->sounds,
              (std::vector<std::string>{"Assets/audio/sounds/eat/eat0.mp3", "Assets/audio/sounds/eat/eat1.mp3",
                                        "Assets/audio/sounds/eat/eat0.mp3"}));
    const std::vector<std::string> calls{"collect 1x5", "correct 1x5", "collect 2x5", "correct 2x5", "collect 3x5",
                                         "wrong 3x5",   "moved 6",     "collect 4x5", "correct 4x5"};
    EXPECT_EQ(board->calls, calls);
    // The count keeps the three correct candies; the wrong one neither adds to it nor resets it.
    EXPECT_EQ(candies->candyCount(), 3);
    // The sound name comes from a static helper, so a count of 13 maps to a file with no board
    // involved.
    EXPECT_EQ(CollectCandyEventHandler::eatSound(13), "Assets/audio/sounds/eat/eat3.mp3");
}

TEST_F(CandyPowerTest, AWrongCandyKillsBlinksAndBringsTheMonsterBackToItsStart)
{
    board->setTag(3, 2, 42);
    endWalkOn(3, 2);
    // Inside 4 (which the observer, added last, sees last): 5 while still
    // alive, then 11 stops the walk; the screen hears after all of it.
    EXPECT_EQ(log, (std::vector<std::string>{"5@0.00 (3,2)", "11@0.00 (3,2)", "4@0.00 (3,2)"}));
    EXPECT_EQ(board->calls, (std::vector<std::string>{"collect 3x2", "wrong 3x2"}));
    EXPECT_TRUE(monster->isDead());
    EXPECT_TRUE(monster->isVictimOfOpponentsPower());

    // At 1.49 s the monster is still dead and hidden; by 1.51 s it is alive again, sent back to
    // its origin (0,5), yet still held by the power.
    stepFine(1.49);
    EXPECT_TRUE(monster->isDead());
    EXPECT_FALSE(monster->getRootNode()->isVisible());
    stepFine(0.02);
    EXPECT_FALSE(monster->isDead());
    EXPECT_TRUE(monster->isVictimOfOpponentsPower());
    EXPECT_EQ(cellOf(*monster), (Point{0, 5}));
    // The hold ends between 1.99 s and 2.01 s: the monster is visible again, event 6 is logged at
    // 2.00 with the cell where it died, and the board hears "moved 6".
    stepFine(0.48);
    EXPECT_TRUE(monster->isVictimOfOpponentsPower());
    stepFine(0.02);
    EXPECT_FALSE(monster->isVictimOfOpponentsPower());
    EXPECT_TRUE(monster->getRootNode()->isVisible());
    EXPECT_EQ(log.back(), "6@2.00 (3,2)");
    EXPECT_EQ(board->calls.back(), "moved 6");
}

TEST_F(CandyPowerTest, WhatTheScreenHearsForEachKindOfTile)
{
    struct Case {
        const char* name;
        std::int64_t tag; // 0: no tile at all
        bool dead;
        bool victim;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"hinted: correct with the hint",
         GameController::TileTagHinted,
         false,
         false,
         {"collect 2x2", "correct 2x2 hinted"}},
        {"eaten: neutral", GameController::TileTagEaten, false, false, {"collect 2x2", "neutral 2x2"}},
        {"no tile: neutral, nothing collected", 0, false, false, {"neutral none"}},
        {"dead: nothing at all", GameController::TileTagCorrect, true, false, {}},
        {"held by a power: nothing at all", GameController::TileTagCorrect, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls and tiles are cleared and both flags are set in every case, so nothing from an
        // earlier case carries over.
        board->calls.clear();
        board->tiles.clear();
        // A tag of 0 leaves the cell without any tile, which the screen hears as "neutral none".
        if (c.tag != 0) {
            board->setTag(2, 2, c.tag);
        }
        monster->setIsDead(c.dead);
        monster->setIsVictimOfOpponentsPower(c.victim);
        endWalkOn(2, 2);
        EXPECT_EQ(board->calls, c.expected);
    }
}

TEST_F(CandyPowerTest, ConsumingACellEatsEvenWhenHeldAndSkipsTheCollectReport)
{
    board->setTag(4, 1, GameController::TileTagCorrect);
    monster->setIsVictimOfOpponentsPower(true);
    // The point (4.7, 1.2) reaches tile 4x1, so the fractions are dropped rather than rounded to
    // the nearest cell; the candy is eaten although the monster is held, and no "collect" report
    // comes first.
    monster->performActionsOnEvent(eventFor(EventTypeConsumeCandyAt, Point{4.7, 1.2}, monster), context);
    EXPECT_EQ(board->calls, (std::vector<std::string>{"correct 4x1"}));
    EXPECT_EQ(candies->candyCount(), 1);
}

TEST_F(CandyPowerTest, ARuveduzChangesTheEquationWhereItStops)
{
    ruveduz->addPower("ChangeEquationEventHandler");
    board->setTag(5, 0, 9);
    // The first stop, on a cell tagged 9, reports "change 5x0"; the second, on a cell with no
    // tile, reports "change none".
    ruveduz->performActionsOnEvent(eventFor(EventTypeMoveEnded, Point{5, 0}, ruveduz), context);
    place(*ruveduz, 5, 1);
    ruveduz->performActionsOnEvent(eventFor(EventTypeMoveEnded, Point{5, 1}, ruveduz), context);
    EXPECT_EQ(board->calls, (std::vector<std::string>{"change 5x0", "change none"}));
}

TEST_F(CandyPowerTest, CandyPowersWithoutAScreenDoNothing)
{
    board->setTag(2, 2, 5);
    // This context has a null screen, so neither the event handler nor a direct consumeCandy
    // reaches the board, and the wrong candy tagged 5 does not kill the monster.
    auto noScreen = BaseEventContext::contextWithLand(land, monster, ruveduz, nullptr);
    monster->getRootNode()->setPosition(land->grid2ContentCoord(2, 2));
    auto ended = eventFor(EventTypeMoveEnded, Point{2, 2}, monster);
    candies->applyOnEvent(ended, noScreen);
    candies->consumeCandy(board->tileAt(2, 2), ended, noScreen);
    EXPECT_TRUE(board->calls.empty());
    EXPECT_FALSE(monster->isDead());
}

class RuveduzTargetTest : public PowerTest {
protected:
    void SetUp() override
    {
        PowerTest::SetUp();
        // Every test here starts with the ruveduz on (0,0), the cell it must never pick as a
        // destination.
        place(*ruveduz, 0, 0);
    }

    // A board of 12 correct candies (rows 2 and 3) of which `left` are uneaten.
    void boardWithCorrect(int left)
    {
        board->tiles.clear();
        board->totalCorrect = 12;
        for (int i = 0; i < 12; ++i) {
            // Index i fills column i % 6 of row 2 + i / 6, so indices 0 to 5 fill row 2 and 6 to
            // 11 fill row 3; the first `left` are correct, the rest eaten, so left = 1 leaves only
            // (0,2).
            board->setTag(i % 6, 2 + i / 6, i < left ? GameController::TileTagCorrect : GameController::TileTagEaten);
        }
    }
};

TEST_F(RuveduzTargetTest, WaitsAreShortWhileMostCandiesAreLeft)
{
    std::set<int> firstWalkTicks;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        // Seeding the shared random source makes each of the 30 runs repeatable while covering
        // different draws.
        QuorvaneRandom::getSharedInstance().seed(seed);
        boardWithCorrect(12);
        auto walker = std::make_shared<TestCharacter>();
        walker->addPower("ChooseCandyTargetEventHandler");
        walker->addPower("MoveTowardsTargetEventHandler");
        walker->addToParent(*scene, 2);
        place(*walker, 0, 0);
        std::vector<int> walks;
        for (int tick = 1; tick <= 8 && walks.empty(); ++tick) {
            auto countdown = eventFor(EventTypeCountDown, 60 - tick, walker);
            // The front power is the target chooser, added first; a running action on the root
            // node marks the tick when the walk started.
            walker->powers().getAll().front()->applyOnEvent(countdown, context);
            if (walker->getRootNode()->getNumberOfRunningActions() > 0) {
                walks.push_back(tick);
            }
        }
        // The loop stops at the first walk, so this asserts that a walk began within eight ticks.
        ASSERT_EQ(walks.size(), 1u);
        firstWalkTicks.insert(walks.front());
        // Each walker is removed before the next seed so its actions cannot be counted again.
        walker->onBeforeExit();
    }
    // With all 12 candies left the first walk starts on tick 3, 4 or 5, one tick after the 2 to 4
    // wait range the next test draws for the same board.
    EXPECT_EQ(firstWalkTicks, (std::set<int>{3, 4, 5}));
}

TEST_F(RuveduzTargetTest, TheWaitGrowsAsCandiesAreEatenWithoutDividingByNothing)
{
    ChooseCandyTargetEventHandler power;
    struct Case {
        const char* name;
        int total;
        int left;
        int low;
        int high;
    };
    const std::vector<Case> cases{
        {"12 of 12 left", 12, 12, 2, 4},
        {"2 of 12 left", 12, 2, 6, 8},
        {"5 of 12 left: ceil(2.4) = 3", 12, 5, 4, 6},
        {"none left", 12, 0, 6, 8},
        {"a board that never had one", 0, 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boardWithCorrect(c.left);
        board->totalCorrect = c.total;
        std::set<int> seen;
        // Sixty draws are enough to see both ends of each range; fewer eaten candies give shorter
        // waits, none left gives the same 6 to 8 as two left, and a board with no correct candies
        // at all gets 1 to 3 rather than failing on a zero total.
        for (int draw = 0; draw < 60; ++draw) {
            seen.insert(power.getWaitTimeoutRhs(context));
        }
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
    }
}

TEST_F(RuveduzTargetTest, ALoneCandyIsNeverChosenAndRandomCellsStayOnTheDevicesGrid)
{
    boardWithCorrect(1); // the candy at (0, 2)
    ChooseCandyTargetEventHandler power;
    auto event = eventFor(EventTypeCountDown, 0, ruveduz);
    std::set<std::pair<int, int>> destinations;
    for (int draw = 0; draw < 40; ++draw) {
        // With only one correct candy, the picks spread over more than five distinct cells and
        // never land on the ruveduz's own cell.
        const Point cell = power.findNextDestination(true, event, context);
        destinations.insert({int(cell.x), int(cell.y)});
        EXPECT_NE(cell, (Point{0, 0}));
    }
    EXPECT_GT(destinations.size(), 5u);

    struct Case {
        const char* name;
        bool tablet;
        int lastRow;
    };
    for (const Case& c : std::vector<Case>{{"tablet", true, 5}, {"phone", false, 3}}) {
        SCOPED_TRACE(c.name);
        DeviceProfile::setCurrent(c.tablet ? DeviceProfile::tablet() : DeviceProfile::phone());
        int highest = 0;
        // Three hundred draws make it very likely that the last row is reached; columns stay in 0
        // to 5 while the highest row is 5 on a tablet and 3 on a phone.
        for (int draw = 0; draw < 300; ++draw) {
            const Point cell = power.getRandomPosition(event, context);
            EXPECT_NE(cell, (Point{0, 0}));
            EXPECT_GE(cell.x, 0);
            EXPECT_LE(cell.x, 5);
            EXPECT_GE(cell.y, 0);
            highest = std::max(highest, int(cell.y));
        }
        EXPECT_EQ(highest, c.lastRow);
    }
}

TEST_F(RuveduzTargetTest, PicksAmongTheChosenKindAndWaitsAgainAfterTheWalk)
{
    board->tiles.clear();
    board->totalCorrect = 2;
    board->setTag(3, 3, GameController::TileTagCorrect);
    board->setTag(4, 4, GameController::TileTagCorrect);
    // The cell tagged 7 is not a correct candy, so asking for the correct kind must only ever give
    // (3,3) or (4,4).
    board->setTag(1, 1, 7);
    ChooseCandyTargetEventHandler power;
    auto event = eventFor(EventTypeCountDown, 0, ruveduz);
    std::set<std::pair<int, int>> correct;
    for (int draw = 0; draw < 40; ++draw) {
        const Point cell = power.findNextDestination(true, event, context);
        correct.insert({int(cell.x), int(cell.y)});
    }
    EXPECT_EQ(correct, (std::set<std::pair<int, int>>{{3, 3}, {4, 4}}));
    // Standing on one of two, a first pick of its own cell is followed by
    // the second pick, which always falls back to a random cell.
    place(*ruveduz, 3, 3);
    correct.clear();
    for (int draw = 0; draw < 40; ++draw) {
        const Point cell = power.findNextDestination(true, event, context);
        correct.insert({int(cell.x), int(cell.y)});
    }
    EXPECT_EQ(correct.count({3, 3}), 0u);
    EXPECT_EQ(correct.count({4, 4}), 1u);
    // More than two distinct cells show that the fallback after a rejected pick of its own cell
    // gives random cells besides (4,4).
    EXPECT_GT(correct.size(), 2u);

    // While acting, a countdown changes nothing; the end of the move sets the status to idle, and
    // the next countdown starts a new wait.
    power.setStatus(BasePeriodicActionEventHandler::StatusActing);
    power.applyOnEvent(eventFor(EventTypeCountDown, 0, ruveduz), context);
    EXPECT_EQ(power.status(), BasePeriodicActionEventHandler::StatusActing);
    power.applyOnEvent(eventFor(EventTypeMoveEnded, Point{}, ruveduz), context);
    EXPECT_EQ(power.status(), BasePeriodicActionEventHandler::StatusIdle);
    power.applyOnEvent(eventFor(EventTypeCountDown, 0, ruveduz), context);
    EXPECT_EQ(power.status(), BasePeriodicActionEventHandler::StatusWaiting);
}

} // namespace
} // namespace quorvane
