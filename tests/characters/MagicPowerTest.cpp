// The magic powers: super jumps and earthquakes, Treevil's roots, Hypno's
// hypnosis, Platos's portals and the dark magician's swap of the ruveduz.
// Distances are given in hundredths of a cell, as on a land of cellWidth 100.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "PowerTest.h"
#include "characters/CharacterFactory.h"
#include "characters/land/LandRow.h"
#include "characters/powers/AppearFromAnywhereEventHandler.h"
#include "characters/powers/ChangeBadCharacterEventHandler.h"
#include "characters/powers/CreatePortalEventHandler.h"
#include "characters/powers/EarthquakeByOpponentEventHandler.h"
#include "characters/powers/EarthquakeEventHandler.h"
#include "characters/powers/GoThroughPortalEventHandler.h"
#include "characters/powers/HypnotiseEventHandler.h"
#include "characters/powers/HypnotisedByOpponentEventHandler.h"
#include "characters/powers/PushedByOpponentEventHandler.h"
#include "characters/powers/SuperJumpEventHandler.h"
#include "characters/powers/ThrowBranchesByOpponentEventHandler.h"
#include "characters/powers/ThrowBranchesEventHandler.h"
#include "characters/roster/Portal.h"
#include "platform/engine/Sprite.h"
#include "platform/skeleton/SkeletonLogCapture.h"
#include "platform/skeleton/SkeletonNode.h"

namespace quorvane {
namespace {

// A board screen that is also a node, so roots and portals have a parent.
class NodeBoard : public Node, public FakeGameController {
public:
    // Exercises the magic powers on PowerTest's monster and ruveduz, on a land whose strips hang
    // under NodeBoard; observed events, callbacks and sound file names all go to one log.
    // NodeBoard is both a scene node and the game controller, so the roots and portals that powers
    // add to the board have a parent, and tests can count them with count<Kind>. Characters are
    // placed by cell through place and checked with cellOf, while standApart and cells turn
    // hundredths of a cell into points on the real cell width. Tests reset origin before acting so
    // the expected note times count from that moment, and `only` filters the log by prefix.
    // SwapTest adds a magician with the appear and swap powers.
    NodeBoard(std::shared_ptr<LandGrid> grid, std::vector<std::string>& sharedLog)
        : FakeGameController(std::move(grid)), log(sharedLog)
    {}
    // Logs only the part after the last slash and returns no sound source.
    std::shared_ptr<SoundSource> playSound(const std::string& file) override
    {
        log.push_back("sound " + file.substr(file.rfind('/') + 1));
        return nullptr;
    }
    // These forward to Node, so the board answers as the node it is on the scene.
    std::shared_ptr<Node> getChildByTag(std::int64_t tag) const override { return Node::getChildByTag(tag); }
    Node* getParent() const override { return Node::getParent(); }
    double getRotation() const override { return Node::getRotation(); }
    const Point& getAnchorPoint() const override { return Node::getAnchorPoint(); }
    const Point& getPosition() const override { return Node::getPosition(); }
    // Children of a kind, by their class.
    template <class Kind>
    std::size_t count() const
    {
        std::size_t found = 0;
        for (const auto& child : getChildren()) {
            // The match uses a dynamic cast, so subclasses of Kind count too; the land's strips
            // count as Sprites.
            if (std::dynamic_pointer_cast<Kind>(child)) {
                ++found;
            }
        }
        return found;
    }

    std::vector<std::string>& log;
};

class MagicPowerTest : public PowerTest {
protected:
    void SetUp() override
    {
        PowerTest::SetUp();
        CharactersRegistration::registerClasses();
        nodeBoard = std::make_shared<NodeBoard>(land, log);
        scene->addChild(nodeBoard);
        // The land is laid under nodeBoard, starting from strip 0. The context is rebuilt so the
        // powers see nodeBoard as the board.
        land->addToParent(*nodeBoard, 0, 0, 6);
        context = BaseEventContext::contextWithLand(land, monster, ruveduz, nodeBoard);
        origin = Clock::current().now();
    }
    void TearDown() override
    {
        // onBeforeExit runs on both characters before the base teardown.
        for (const auto& character :
             {std::static_pointer_cast<BaseCharacter>(monster), std::static_pointer_cast<BaseCharacter>(ruveduz)}) {
            character->onBeforeExit();
        }
        PowerTest::TearDown();
    }
    // For example, 150 hundredths on a 200-point cell is 300 points.
    double cells(double hundredths) const { return hundredths * land->cellWidth() / 100.0; }
    // The player `apart` hundredths of a cell left of the ruveduz on its row.
    void standApart(double apart, int column = 3, int row = 2)
    {
        place(*ruveduz, column, row);
        const Point at = ruveduz->getPosition();
        monster->setPosition(Point{at.x - cells(apart), at.y});
    }
    // Keeps, in log order, the notes that start with prefix.
    std::vector<std::string> only(const std::string& prefix) const
    {
        std::vector<std::string> kept;
        for (const auto& note : log) {
            if (note.rfind(prefix, 0) == 0) {
                kept.push_back(note);
            }
        }
        return kept;
    }

    std::shared_ptr<NodeBoard> nodeBoard;
};

// --- super jump and earthquake ---

TEST_F(MagicPowerTest, ASuperJumpShakesItsRowAndEndsAfterTheRightPause)
{
    struct JumpCase {
        const char* name;
        EventPayload data;
        const char* ended;
    };
    const std::vector<JumpCase> cases{
        {"no data", EventPayload{}, "27@2.00"},
        {"no pause", EventPayload{EventPayload::Dictionary{{"1", 0}}}, "27@1.00"},
        {"pause asked", EventPayload{EventPayload::Dictionary{{"1", 1}}}, "27@2.00"},
    };
    ruveduz->addPower(SuperJumpEventHandler::ClassName);
    auto power = ruveduz->powers().filterUniqueByType<SuperJumpEventHandler>();
    observe(*ruveduz, {EventTypeSuperJumpEnded});
    observe(*monster, {EventTypeEarthquake});
    const auto strip = land->getRowForGridPositionY(2)->getSprite();
    ASSERT_TRUE(strip);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        place(*ruveduz, 3, 2);
        // Each case starts with the power set to acting, so the check at the end shows it going
        // back to idle.
        power->setStatus(BasePeriodicActionEventHandler::StatusActing);
        origin = Clock::current().now();
        const Point start = ruveduz->getPosition();
        const Point stripAt = strip->getPosition();
        ruveduz->performActionsOnEvent(eventFor(EventTypeSuperJump, c.data, ruveduz), context);
        stepFine(0.5);
        // At 0.5 s the ruveduz is 200 points up (200 x 768 / 768). By 1.0 s it is back at start,
        // with one 26@ note at 1.00 for cell (3,2).
        EXPECT_NEAR(ruveduz->getPosition().y - start.y, 200.0 * 768.0 / 768.0, 1.0);
        stepFine(0.5);
        EXPECT_EQ(ruveduz->getPosition(), start);
        EXPECT_EQ(only("26@"), (std::vector<std::string>{"26@1.00 (3,2)"}));
        // The row-2 strip is 10 points lower at 1.1 s and back in place by 1.8 s.
        stepFine(0.1);
        EXPECT_NEAR(strip->getPosition().y, stripAt.y - 10.0, 1e-6);
        stepFine(0.7);
        EXPECT_EQ(strip->getPosition(), stripAt);
        // At 2.1 s the end note reads 1.00 when the dictionary's "1" is 0, and 2.00 with no data
        // or with 1; either way the power is idle.
        stepFine(0.3);
        EXPECT_EQ(only("27@"), (std::vector<std::string>{c.ended}));
        EXPECT_EQ(power->status(), BasePeriodicActionEventHandler::StatusIdle);
    }
}

TEST_F(MagicPowerTest, TheEarthquakeRocksOnlyAPlayerOnTheJumpersRowAndClearsItsFlag)
{
    monster->addPower(EarthquakeByOpponentEventHandler::ClassName);
    observe(*monster, {EventTypeStopAfterStep, EventTypeVictimRecovered});
    // On row 4, a jump at (3,2) does nothing, not even a note.
    place(*monster, 0, 4);
    monster->performActionsOnEvent(eventFor(EventTypeEarthquake, Point{3, 2}, monster), context);
    stepFine(1.0);
    EXPECT_TRUE(log.empty());

    place(*monster, 0, 2);
    // Already another power's victim: rocked all the same, and freed after.
    monster->setIsVictimOfOpponentsPower(true);
    origin = Clock::current().now();
    monster->performActionsOnEvent(eventFor(EventTypeEarthquake, Point{3, 2}, monster), context);
    // Rotation is -10 at 0.1 s; the monster is still held at 0.79 s and upright and freed by 0.81
    // s. Both notes carry the jump's cell.
    stepFine(0.1);
    EXPECT_NEAR(monster->getRootNode()->getRotation(), -10.0, 1e-6);
    stepFine(0.69);
    EXPECT_TRUE(monster->isVictimOfOpponentsPower());
    stepFine(0.02);
    EXPECT_NEAR(monster->getRootNode()->getRotation(), 0.0, 1e-6);
    EXPECT_FALSE(monster->isVictimOfOpponentsPower());
    EXPECT_EQ(log, (std::vector<std::string>{"12@0.00 (3,2)", "41@0.80 (3,2)"}));
}

TEST_F(MagicPowerTest, VododuzCountsTicksAndItsOwnStepsAndJumpsOnItsNextStepWhenReady)
{
    ruveduz->addPower(EarthquakeEventHandler::ClassName);
    auto power = ruveduz->powers().filterUniqueByType<EarthquakeEventHandler>();
    observe(*monster, {EventTypeEarthquake});
    place(*ruveduz, 3, 2);
    // A countdown of 60 puts the power in waiting, with a timeout of 5 to 8 events.
    ruveduz->performActionsOnEvent(eventFor(EventTypeCountDown, 60, ruveduz), context);
    ASSERT_EQ(power->status(), BasePeriodicActionEventHandler::StatusWaiting);
    const int wait = power->waitTimeout();
    ASSERT_GE(wait, 5);
    ASSERT_LE(wait, 8);
    // Ticks and own landings alike count; the last one is a tick.
    for (int i = 0; i < wait; ++i) {
        const int type = i % 2 == 0 ? EventTypeAfterMove : EventTypeCountDown;
        // The last of the `wait` events is always a countdown tick; the ones before alternate
        // between own landing and tick.
        ruveduz->performActionsOnEvent(eventFor(i + 1 == wait ? EventTypeCountDown : type, EventPayload{}, ruveduz),
                                       context);
    }
    EXPECT_EQ(power->status(), BasePeriodicActionEventHandler::StatusActing);
    // The power is acting but does not jump by itself: nothing in 1.5 s. Its next own landing
    // brings one jump note within 1.05 s, and it is idle again 1.0 s later.
    stepFine(1.5);
    EXPECT_TRUE(only("26@").empty());
    // Ready: its next own landing jumps.
    ruveduz->performActionsOnEvent(eventFor(EventTypeAfterMove, EventPayload{}, ruveduz), context);
    stepFine(1.05);
    EXPECT_EQ(only("26@").size(), 1u);
    stepFine(1.0);
    EXPECT_EQ(power->status(), BasePeriodicActionEventHandler::StatusIdle);
}

// --- roots ---

TEST_F(MagicPowerTest, TreevilThrowsWithinTwoCellsOnItsRowAndTheRootPushesAway)
{
    ruveduz->addPower(ThrowBranchesEventHandler::ClassName);
    monster->addPower(ThrowBranchesByOpponentEventHandler::ClassName);
    monster->addPower(PushedByOpponentEventHandler::ClassName);
    observe(*ruveduz, {EventTypeStopAfterStep});
    observe(*monster, {EventTypePushedLeft, EventTypePushedRight, EventTypeVictimRecovered});

    // The land's strips are sprites too.
    const std::size_t strips = nodeBoard->count<Sprite>();
    // Exactly two cells apart nothing is thrown and no sprite is added. At 1.99 cells one root
    // sprite joins the board and the monster becomes a victim, noted at 0.00.
    standApart(200);
    monster->performActionsOnEvent(eventFor(EventTypeAfterMove, EventPayload{}, monster), context);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(nodeBoard->count<Sprite>(), strips);

    standApart(199);
    monster->performActionsOnEvent(eventFor(EventTypeAfterMove, EventPayload{}, monster), context);
    EXPECT_EQ(log, (std::vector<std::string>{"12@0.00"}));
    EXPECT_TRUE(monster->isVictimOfOpponentsPower());
    ASSERT_EQ(nodeBoard->count<Sprite>(), strips + 1);
    // By 0.41 s there is one push note and one sound. The root sprite is gone one fine step later,
    // and after a further 0.5 s the monster stands in column 0 and is freed.
    stepFine(0.41);
    // Left of Treevil, pushed further left: three columns from column 1.
    EXPECT_EQ(only("21@").size(), 1u);
    EXPECT_EQ(only("sound").size(), 1u);
    stepFine(kFine);
    EXPECT_EQ(nodeBoard->count<Sprite>(), strips);
    stepFine(0.5);
    EXPECT_EQ(int(cellOf(*monster).x), 0);
    EXPECT_EQ(only("41@").size(), 1u);
}

TEST_F(MagicPowerTest, AStoryRootLandsAndLeavesTheMonsterFree)
{
    ruveduz->addPower(ThrowBranchesEventHandler::ClassName);
    monster->addPower(ThrowBranchesByOpponentEventHandler::ClassName);
    observe(*ruveduz, {EventTypeBranchesLanded});
    const std::size_t strips = nodeBoard->count<Sprite>();
    // The two stand far apart, so the thrown event itself makes the monster a victim, without any
    // contact.
    place(*monster, 0, 5);
    place(*ruveduz, 5, 0);
    ruveduz->performActionsOnEvent(
        eventFor(EventTypeThrowBranches, EventPayload{EventPayload::Array{Point{300, 200}, 0.8}}, ruveduz), context);
    EXPECT_TRUE(monster->isVictimOfOpponentsPower());
    // The landing is noted at 1.00 and frees the monster; the root sprite is removed one fine step
    // later.
    stepFine(1.0);
    EXPECT_EQ(only("30@").size(), 1u);
    EXPECT_EQ(only("30@")[0].substr(0, 7), "30@1.00");
    EXPECT_FALSE(monster->isVictimOfOpponentsPower());
    stepFine(kFine);
    EXPECT_EQ(nodeBoard->count<Sprite>(), strips);
}

// --- hypnosis ---

TEST_F(MagicPowerTest, AHypnotisedMonsterHopsTowardsTheLeftEdge)
{
    struct HopCase {
        int column;
        std::vector<int> hops;
    };
    const std::vector<HopCase> cases{
        {2, {1, 2, 1, 0, 0, 0, 1, 0, 0}},
        {5, {4, 5, 4, 3, 1, 3, 4, 3, 1}},
    };
    monster->addPower(HypnotisedByOpponentEventHandler::ClassName);
    observe(*monster, {EventTypeMoveEnded, EventTypeVictimRecovered});
    // After a 0.5 s start, the column is sampled after each of nine 0.3 s steps.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        log.clear();
        place(*monster, c.column, 3);
        origin = Clock::current().now();
        monster->performActionsOnEvent(eventFor(EventTypeHypnotised, EventPayload{}, monster), context);
        EXPECT_TRUE(monster->isVictimOfOpponentsPower());
        stepFine(0.5);
        std::vector<int> hops;
        for (int hop = 0; hop < 9; ++hop) {
            stepFine(0.3);
            hops.push_back(int(cellOf(*monster).x));
        }
        EXPECT_EQ(hops, c.hops);
        // 0.5 + 9 x 0.3 = 3.2 s, then 0.49 s: still held at 3.69, freed by 3.71. Both notes are at
        // 3.70 with the final column on row 3.
        stepFine(0.49);
        EXPECT_TRUE(monster->isVictimOfOpponentsPower());
        stepFine(0.02);
        EXPECT_FALSE(monster->isVictimOfOpponentsPower());
        const std::string cell = " (" + std::to_string(c.hops.back()) + ",3)";
        EXPECT_EQ(log, (std::vector<std::string>{"10@3.70" + cell, "41@3.70" + cell}));
    }
}

TEST_F(MagicPowerTest, HypnosisReachesUnderOneAndAHalfCellsPortalsUpToIt)
{
    struct ReachCase {
        const char* power;
        int event;
        double apart;
        bool acts;
    };
    // Hypnosis acts at 149 hundredths but not at 150; portals act at 150 but not at 151.
    const std::vector<ReachCase> cases{
        {HypnotiseEventHandler::ClassName, EventTypeAfterMove, 149, true},
        {HypnotiseEventHandler::ClassName, EventTypeAfterMove, 150, false},
        {CreatePortalEventHandler::ClassName, EventTypeMidJump, 150, true},
        {CreatePortalEventHandler::ClassName, EventTypeMidJump, 151, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.power) + " " + std::to_string(c.apart));
        log.clear();
        // Powers are cleared each case, so only c.power acts.
        ruveduz->setPowers({});
        monster->setPowers({});
        ruveduz->addPower(c.power);
        observe(*monster, {EventTypeHypnotised, EventTypePortalsCreated});
        standApart(c.apart);
        monster->performActionsOnEvent(eventFor(c.event, EventPayload{}, monster), context);
        EXPECT_EQ(!log.empty(), c.acts);
        // Walks over a vector of the children owned by the loop, so removing nodes does not
        // disturb the loop. The SkeletonNodes a case left behind are removed before the next case.
        for (const auto& child : std::vector<std::shared_ptr<Node>>(nodeBoard->getChildren())) {
            if (std::dynamic_pointer_cast<SkeletonNode>(child)) {
                child->removeFromParent();
            }
        }
    }
}

// --- portals ---

TEST_F(MagicPowerTest, BoardPortalsOpenUnderTheMonsterAndAwayFromIt)
{
    ruveduz->addPower(CreatePortalEventHandler::ClassName);
    std::set<int> columns;
    std::set<int> rows;
    // Across 60 seeds the input portal always opens under the monster at (2,3), and outputs land
    // only in columns 0 and 4 and rows 0, 1 and 5.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        QuorvaneRandom::getSharedInstance().seed(seed);
        auto event = eventFor(EventTypeMidJump, EventPayload{}, monster);
        standApart(50, 3, 3);
        place(*monster, 2, 3);
        place(*ruveduz, 3, 3);
        monster->performActionsOnEvent(event, context);
        // The power writes the portals it created back into the event's dictionary as "input" and
        // "output".
        const auto* created = event->data().getDictionary();
        ASSERT_TRUE(created);
        const auto input = std::any_cast<std::shared_ptr<Character>>(created->at("input"));
        const auto output = std::any_cast<std::shared_ptr<Character>>(created->at("output"));
        const Point in = cellOf(*input);
        const Point out = cellOf(*output);
        EXPECT_EQ(in, (Point{2, 3}));
        columns.insert(int(out.x));
        rows.insert(int(out.y));
        const auto portal = std::dynamic_pointer_cast<Portal>(output);
        // On the six-row board a portal is 768 / 6 points tall.
        EXPECT_NEAR(portal->skeletonNode()->boundingBox().size.height, 768.0 / 6.0, 0.5);
        std::dynamic_pointer_cast<Portal>(input)->removeFromParentAndCleanup();
        portal->removeFromParentAndCleanup();
    }
    EXPECT_EQ(columns, (std::set<int>{0, 4}));
    EXPECT_EQ(rows, (std::set<int>{0, 1, 5}));

    // Story portals take their cells from the payload: the output opens at (4,4) and is 768 / 4
    // points tall.
    auto story = eventFor(
        EventTypeCreatePortal,
        EventPayload{EventPayload::Dictionary{{"inputPortal", Point{1, 1}}, {"outputPortal", Point{4, 4}}}}, ruveduz);
    ruveduz->performActionsOnEvent(story, context);
    const auto output = std::any_cast<std::shared_ptr<Character>>(story->data().getDictionary()->at("output"));
    EXPECT_EQ(cellOf(*output), (Point{4, 4}));
    EXPECT_NEAR(std::dynamic_pointer_cast<Portal>(output)->skeletonNode()->boundingBox().size.height, 768.0 / 4.0, 0.5);
}

TEST_F(MagicPowerTest, TheMonsterGoesThroughAndComesOutRightOfTheOutput)
{
    struct PassageCase {
        const char* name;
        Point output;
        Point ends;
    };
    const std::vector<PassageCase> cases{
        {"an ordinary exit", Point{3, 0}, Point{4, 0}},
        {"an exit off the grid", Point{5, 1}, Point{5, 1}},
    };
    ruveduz->addPower(CreatePortalEventHandler::ClassName);
    monster->addPower(GoThroughPortalEventHandler::ClassName);
    observe(*monster, {EventTypeVictimRecovered});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        place(*monster, 1, 4);
        place(*ruveduz, 5, 5);
        origin = Clock::current().now();
        ruveduz->performActionsOnEvent(
            eventFor(EventTypeCreatePortal,
                     EventPayload{EventPayload::Dictionary{{"inputPortal", Point{1, 4}}, {"outputPortal", c.output}}},
                     ruveduz),
            context);
        // Creating portals adds both portals and captures the monster at once.
        EXPECT_EQ(nodeBoard->count<SkeletonNode>(), 2u);
        EXPECT_TRUE(monster->isVictimOfOpponentsPower());
        // Held for 2.75 s: still a victim at 2.74 and freed at 2.76, with both portals gone. It
        // ends one column right of the output, except when the output is in column 5, where it
        // stays put.
        stepFine(2.74);
        EXPECT_TRUE(monster->isVictimOfOpponentsPower());
        stepFine(0.02);
        EXPECT_FALSE(monster->isVictimOfOpponentsPower());
        EXPECT_EQ(nodeBoard->count<SkeletonNode>(), 0u);
        EXPECT_EQ(cellOf(*monster), c.ends);
        ASSERT_EQ(only("41@").size(), 1u);
        EXPECT_EQ(only("41@")[0].substr(0, 7), "41@2.75");
    }
}

// --- the swap ---

class SwapTest : public MagicPowerTest {
protected:
    void SetUp() override
    {
        // The magician stands at depth 12 with a 100 x 200 content size and swaps among four
        // names; the monster waits at (1,1).
        MagicPowerTest::SetUp();
        magician = std::make_shared<TestCharacter>();
        magician->addToParent(*scene, 12);
        magician->getRootNode()->setContentSize(Size{100, 200});
        magician->addPower(AppearFromAnywhereEventHandler::ClassName);
        magician->addPower(ChangeBadCharacterEventHandler::ClassName);
        appear = magician->powers().filterUniqueByType<AppearFromAnywhereEventHandler>();
        change = magician->powers().filterUniqueByType<ChangeBadCharacterEventHandler>();
        change->setRuveduzNames({"TikTok", "Zazorare", "Vododuz", "Hypno"});
        observe(*magician, {EventTypeAfterAppear});
        place(*monster, 1, 1);
    }
    void TearDown() override
    {
        magician->onBeforeExit();
        MagicPowerTest::TearDown();
    }
    // Ticks once a second until the magician acts; answers the ticks used.
    int tickUntilActing()
    {
        int ticks = 0;
        // Capped at 20 ticks, so a power that never acts cannot stall the test.
        while (appear->status() != BasePeriodicActionEventHandler::StatusActing && ticks < 20) {
            tick();
            ++ticks;
        }
        return ticks;
    }
    void tick()
    {
        // Each tick builds a new context around nodeBoard.
        magician->performActionsOnEvent(eventFor(EventTypeCountDown, 60, magician, EventTypeChangeBadCharacter),
                                        BaseEventContext::contextWithLand(land, monster, ruveduz, nodeBoard));
    }

    std::shared_ptr<TestCharacter> magician;
    std::shared_ptr<AppearFromAnywhereEventHandler> appear;
    std::shared_ptr<ChangeBadCharacterEventHandler> change;
};

TEST_F(SwapTest, TheMagicianNeverComesFromThePlayersCorner)
{
    std::set<int> corners;
    // Over 200 seeds, with the monster at (1,1), only corners 0, 1 and 2 are ever chosen.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        QuorvaneRandom::getSharedInstance().seed(seed);
        // Waiting is forced so that each call performs the action. Stopping the magician's actions
        // afterwards leaves each seed starting still.
        appear->setStatus(BasePeriodicActionEventHandler::StatusWaiting);
        appear->onPerformPeriodicAction(eventFor(EventTypeCountDown, 0, magician), context);
        corners.insert(appear->lastCorner());
        magician->getRootNode()->stopAllActions();
    }
    EXPECT_EQ(corners, (std::set<int>{0, 1, 2}));
}

TEST_F(SwapTest, ItAppearsCastsSwapsAndRetreatsInItsTimes)
{
    // Acting comes after 9 to 13 ticks, and one more tick starts the sequence.
    const int ticks = tickUntilActing();
    ASSERT_GE(ticks, 9);
    ASSERT_LE(ticks, 13);
    origin = Clock::current().now();
    tick();
    stepFine(2.49);
    EXPECT_TRUE(only("40@").empty());
    EXPECT_TRUE(ruveduz->getRootNode()->isVisible());
    stepFine(0.02);
    // By 2.51 s there is one 40@ note, the ruveduz is hidden with propagation off, the appear
    // sound has played once, one cb 39@ note is logged, and the swap index is no longer 0.
    EXPECT_EQ(only("40@").size(), 1u);
    EXPECT_FALSE(ruveduz->getRootNode()->isVisible());
    EXPECT_FALSE(ruveduz->isEventPropogationEnabled());
    EXPECT_EQ(only("sound"), (std::vector<std::string>{"sound appear.mp3"}));
    // The swap's callback comes on 39.
    ASSERT_EQ(only("cb 39@").size(), 1u);
    EXPECT_NE(change->previousIndex(), 0);
    // Ticks while it acts start nothing.
    for (int i = 0; i < 3; ++i) {
        tick();
    }
    EXPECT_EQ(appear->status(), BasePeriodicActionEventHandler::StatusActing);
    // The retreat ends 4.5 s after 39 (at 2.50).
    stepFine(4.47);
    EXPECT_EQ(appear->status(), BasePeriodicActionEventHandler::StatusActing);
    stepFine(0.04);
    EXPECT_EQ(appear->status(), BasePeriodicActionEventHandler::StatusIdle);
    EXPECT_EQ(magician->getPosition(), magician->originPosition());
}

TEST_F(SwapTest, TheNewRuveduzIsNeverTheLastPickedAndStandsOnTheBorder)
{
    int previous = 0;
    // Thirty swaps: each index differs from the one before, and the first from 0. The event's
    // array holds the name and a cell on the border of the grid.
    for (int swap = 0; swap < 30; ++swap) {
        auto event = eventFor(EventTypeAfterAppear, EventPayload{}, magician);
        magician->performActionsOnEvent(event, context);
        magician->getRootNode()->stopAllActions();
        EXPECT_NE(change->previousIndex(), previous);
        previous = change->previousIndex();
        const auto* items = event->data().getArray();
        ASSERT_TRUE(items && items->size() == 2);
        const auto cell = std::any_cast<Point>((*items)[1]);
        const int last = QuorvaneConfiguration::getSharedInstance().gridSize() - 1;
        EXPECT_TRUE(cell.x == 0 || cell.y == 0 || cell.x == last || cell.y == last) << cell.x << "," << cell.y;
    }
}

TEST_F(SwapTest, OneNameOrNoneStillEnds)
{
    struct NamesCase {
        std::vector<std::string> names;
        std::string expected;
    };
    // The class name that is kept when there are no names to pick from.
    ruveduz->setClassName("Treevil");
    const std::vector<NamesCase> cases{{{"Hypno"}, "Hypno"}, {{}, "Treevil"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // With one name that name is used, and with none the ruveduz keeps Treevil; the index
        // stays 0 both times.
        change->setRuveduzNames(c.names);
        auto event = eventFor(EventTypeAfterAppear, EventPayload{}, magician);
        magician->performActionsOnEvent(event, context);
        magician->getRootNode()->stopAllActions();
        const auto* items = event->data().getArray();
        ASSERT_TRUE(items);
        EXPECT_EQ(std::any_cast<std::string>((*items)[0]), c.expected);
        EXPECT_EQ(change->previousIndex(), 0);
    }
}

} // namespace
} // namespace quorvane
