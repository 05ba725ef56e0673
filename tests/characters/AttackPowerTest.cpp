// The attack powers: the monster's weapons in story battles (hammer, maul,
// war hammer, single throw) with their impact icon, and the board's contact
// attacks (push, fly push, sting, tongue) with the push reaction and
// DarkFly's flight. Skeleton characters fire their timeline events at the
// authored times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PowerTest.h"
#include "characters/CharacterContext.h"
#include "characters/CharacterFactory.h"
#include "characters/LifeStatus.h"
#include "characters/SkeletonCharacter.h"
#include "characters/powers/BeatWithWeaponEventHandler.h"
#include "characters/powers/FlyPushEventHandler.h"
#include "characters/powers/FlyRandomlyEventHandler.h"
#include "characters/powers/PushEventHandler.h"
#include "characters/powers/PushedByOpponentEventHandler.h"
#include "characters/powers/StingEventHandler.h"
#include "characters/powers/StungByOpponentEventHandler.h"
#include "characters/powers/ThrowSingleWarHammerEventHandler.h"
#include "characters/powers/ThrowWarHammerEventHandler.h"
#include "characters/powers/TongueAttackEventHandler.h"
#include "platform/engine/Sprite.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonLogCapture.h"
#include "platform/skeleton/SkeletonNode.h"

namespace quorvane {
namespace {

// A board screen with the impact icon (301) and the war hammer (302) as
// children of a node, and its sounds noted in the shared log.
class BattleBoard : public FakeGameController {
public:
    // With sprites, the impact icon (64 by 64, starting fully transparent) and the war hammer (128
    // by 128) are added under the holder with the controller's tags. Without sprites, both
    // pointers stay null and the tag lookups find nothing.
    BattleBoard(std::shared_ptr<LandGrid> grid, std::vector<std::string>& sharedLog, bool withSprites)
        : FakeGameController(std::move(grid)), log(sharedLog), holder(Node::create())
    {
        if (withSprites) {
            icon = Node::create();
            icon->setContentSize(Size{64, 64});
            icon->setOpacity(0.0);
            holder->addChild(icon, 1, GameController::ImpactIconTag);
            hammer = Node::create();
            hammer->setContentSize(Size{128, 128});
            holder->addChild(hammer, 1, GameController::WarHammerTag);
        }
    }
    // Notes the sound by its file name only: "a/b/thud.mp3" becomes "sound thud.mp3". A name with
    // no slash is kept whole, because rfind returns npos and npos + 1 wraps to 0.
    std::shared_ptr<SoundSource> playSound(const std::string& file) override
    {
        log.push_back("sound " + file.substr(file.rfind('/') + 1));
        return FakeGameController::playSound(file);
    }
    // Tag lookups are answered from the holder, which is how powers find the icon and the hammer.
    std::shared_ptr<Node> getChildByTag(std::int64_t tag) const override { return holder->getChildByTag(tag); }

    std::vector<std::string>& log;
    std::shared_ptr<Node> holder;
    std::shared_ptr<Node> icon;
    std::shared_ptr<Node> hammer;
};

class AttackPowerTest : public PowerTest {
protected:
    void SetUp() override
    {
        PowerTest::SetUp();
        // The real character roster is registered so the factory can build Dovu, TikTok and the
        // other characters.
        CharactersRegistration::registerClasses();
        battleBoard = std::make_shared<BattleBoard>(land, log, true);
        // The holder is added to the scene so that actions run on the icon and the hammer.
        scene->addChild(battleBoard->holder);
        // The start time that the timed notes of this test are measured from.
        origin = Clock::current().now();
    }
    std::shared_ptr<SkeletonCharacter> make(const std::string& className, int column, int row)
    {
        // The result is null when the class is not registered or is not a SkeletonCharacter. Each
        // character that is made is remembered so TearDown can clean it up.
        auto character = std::dynamic_pointer_cast<SkeletonCharacter>(CharacterFactory::create(className));
        if (character) {
            made.push_back(character);
            character->adjustScaleFor(CharacterContextBoard);
            place(*character, column, row);
            character->addToParent(*scene, 2);
        }
        return character;
    }
    std::shared_ptr<BaseEventContext> battle(const std::shared_ptr<Character>& good,
                                             const std::shared_ptr<Character>& bad)
    {
        return BaseEventContext::contextWithLand(land, good, bad, battleBoard);
    }
    std::vector<std::string> only(const std::string& prefix) const
    {
        std::vector<std::string> kept;
        for (const auto& note : log) {
            // rfind with position 0 tests whether the note starts with the prefix.
            if (note.rfind(prefix, 0) == 0) {
                kept.push_back(note);
            }
        }
        return kept;
    }

    void TearDown() override
    {
        // Clean-up drops what pending listeners and actions hold.
        for (const auto& character : made) {
            character->onBeforeExit();
        }
        made.clear();
        PowerTest::TearDown();
    }

    std::shared_ptr<BattleBoard> battleBoard;
    std::vector<std::shared_ptr<SkeletonCharacter>> made;
};

TEST_F(AttackPowerTest, AHammerBattleLandsThreeHitsAndTheMonsterHearsOfTheDefeatThreeTimes)
{
    auto dovu = make("Dovu", 1, 3);
    auto tiktok = make("TikTok", 2, 3);
    ASSERT_TRUE(dovu && tiktok);
    observe(*tiktok, {EventTypeHealthChange, EventTypeDied});
    observe(*dovu, {EventTypeOpponentDefeated});
    const Point start = dovu->getRootNode()->getPosition();
    // Dovu rises by TikTok's unscaled height times its vertical scale, and tilts 20 degrees while
    // swinging.
    const double rise = tiktok->originalBoundingBox().size.height * tiktok->getRootNode()->getScaleY();
    dovu->performActionsOnEvent(eventFor(EventTypeHammerAttack, EventPayload{}, dovu), battle(dovu, tiktok));
    stepFine(0.2);
    EXPECT_NEAR(dovu->getRootNode()->getPosition().y, start.y + rise, 0.5);
    EXPECT_NEAR(dovu->getRootNode()->getRotation(), 20.0, 1e-6);
    stepFine(3.7);
    EXPECT_EQ(only("35@"), (std::vector<std::string>{"35@1.20", "35@2.20", "35@3.20"}));
    // Every timeline hit of the looped hammer flashes with a thud.
    EXPECT_GE(only("sound thud").size(), 3u);
    // After the attack Dovu is back at its starting height and upright.
    EXPECT_NEAR(dovu->getRootNode()->getPosition().y, start.y, 0.5);
    EXPECT_NEAR(dovu->getRootNode()->getRotation(), 0.0, 1e-6);
    const std::size_t thuds = only("sound thud").size();
    stepFine(3.0);
    // Both listeners are gone with the attack: no more flashes.
    EXPECT_EQ(only("sound thud").size(), thuds);
    ASSERT_EQ(only("37@").size(), 1u);
    // replace turns the single "37@t" note into "38@t", so Dovu must get exactly three 38 notes at
    // that same moment.
    EXPECT_EQ(only("38@"), (std::vector<std::string>(3, only("37@")[0].replace(0, 2, "38"))));
}

TEST_F(AttackPowerTest, TheMaulFlashesOnItsOwnTimelineEvent)
{
    auto dovu = make("Dovu", 1, 3);
    auto tiktok = make("TikTok", 2, 3);
    dovu->performActionsOnEvent(eventFor(EventTypeMaulAttack, EventPayload{}, dovu), battle(dovu, tiktok));
    // Nothing is heard 0.75 seconds in.
    stepFine(0.2 + 0.55);
    EXPECT_TRUE(only("sound").empty());
    stepFine(0.1);
    // "dovu hitting with maul" hits (45) 0.6 s into its loop.
    EXPECT_EQ(only("sound"), (std::vector<std::string>{"sound thud.mp3"}));
}

TEST_F(AttackPowerTest, TheWarHammerFliesThreeTimesAndHitsEachSecond)
{
    auto dovu = make("Dovu", 1, 3);
    auto tiktok = make("TikTok", 3, 3);
    observe(*tiktok, {EventTypeHealthChange});
    observe(*dovu, {EventTypeWarHammerThrown});
    dovu->performActionsOnEvent(eventFor(EventTypeWarHammerAttack, EventPayload{}, dovu), battle(dovu, tiktok));
    stepFine(0.46);
    // The throw releases (18) 0.45 s in: the hammer leaves from Dovu's right.
    ASSERT_EQ(only("17@").size(), 1u);
    EXPECT_GT(battleBoard->hammer->getPosition().x, dovu->getPosition().x);
    // The hammer is sized to a tenth of a 1024-point-wide view: 1024 / 10 / 128 = 0.8.
    EXPECT_NEAR(battleBoard->hammer->getScale(), 1024.0 / 10.0 / 128.0, 1e-6);
    stepFine(3.1);
    // Three throws hit one second apart, at 1.00, 2.00 and 3.00 seconds.
    EXPECT_EQ(only("35@"), (std::vector<std::string>{"35@1.00", "35@2.00", "35@3.00"}));
    EXPECT_EQ(only("17@").size(), 3u);
}

TEST_F(AttackPowerTest, AHammerThrownStraightUpStartsOnTheLeft)
{
    auto dovu = make("Dovu", 2, 3);
    auto tiktok = make("TikTok", 4, 3);
    auto power = dovu->powers().filterUniqueByType<ThrowWarHammerEventHandler>();
    auto event = eventFor(EventTypeWarHammerAttack, EventPayload{}, dovu);
    const Point above{dovu->getPosition().x, dovu->getPosition().y + 300};
    // Throwing to a point straight above Dovu, with no flight time given, starts the hammer left
    // of Dovu.
    power->throwWarHammer(event, battle(dovu, tiktok), above, std::nullopt);
    EXPECT_LT(battleBoard->hammer->getPosition().x, dovu->getPosition().x);
}

TEST_F(AttackPowerTest, ASingleThrowReadsItsDataAndWithoutDataIsFatal)
{
    struct SingleCase {
        const char* name;
        EventPayload data;
        const char* health;
        bool dies;
    };
    const std::vector<SingleCase> cases{
        {"a number", EventPayload{LifeStatusSecondHit}, "35@1.00", false},
        {"an array", EventPayload{EventPayload::Array{1, Point{300, 200}, 0.8}}, "35@1.00", false},
        {"no data", EventPayload{}, "35@1.00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto dovu = make("Dovu", 1, 3);
        auto tiktok = make("TikTok", 3, 3);
        observe(*tiktok, {EventTypeHealthChange, EventTypeDied});
        observe(*dovu, {EventTypeOpponentDefeated});
        origin = Clock::current().now();
        auto single = dovu->powers().filterUniqueByType<ThrowSingleWarHammerEventHandler>();
        ASSERT_TRUE(single);
        dovu->performActionsOnEvent(eventFor(EventTypeSingleWarHammerAttack, c.data, dovu), battle(dovu, tiktok));
        const Point iconAt = battleBoard->icon->getPosition();
        // Only the array form gives a point; the icon is placed there as soon as the attack
        // starts.
        if (c.data.getArray()) {
            EXPECT_EQ(iconAt, (Point{300, 200}));
        }
        stepFine(1.0);
        EXPECT_EQ(only("35@"), (std::vector<std::string>{c.health}));
        stepFine(6.0);
        // Only the case without data kills: one 37 note, and three 38 notes for the monster.
        EXPECT_EQ(only("37@").size(), c.dies ? 1u : 0u);
        EXPECT_EQ(only("38@").size(), c.dies ? 3u : 0u);
        // Each case cleans up its own characters before the next case makes new ones.
        dovu->onBeforeExit();
        tiktok->onBeforeExit();
    }
}

TEST_F(AttackPowerTest, ASingleThrowFliesForItsGivenTime)
{
    struct FlightCase {
        const char* name;
        EventPayload data;
        double flight;
    };
    // A plain number takes a 0.5-second flight. The array's third value, 0.8, sets the flight time
    // instead.
    const std::vector<FlightCase> cases{
        {"a number", EventPayload{0}, 0.5},
        {"an array", EventPayload{EventPayload::Array{0, Point{300, 200}, 0.8}}, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto dovu = make("Dovu", 1, 3);
        auto tiktok = make("TikTok", 3, 3);
        origin = Clock::current().now();
        dovu->performActionsOnEvent(eventFor(EventTypeSingleWarHammerAttack, c.data, dovu), battle(dovu, tiktok));
        const Point target = battleBoard->icon->getPosition();
        // Released 0.45 s in; lands after the flight and a 0.1 s fade.
        stepFine(0.45 + c.flight - 0.02);
        EXPECT_TRUE(only("sound").empty());
        EXPECT_GT(std::hypot(battleBoard->hammer->getPosition().x - target.x,
                             battleBoard->hammer->getPosition().y - target.y),
                  0.5);
        // By 0.13 seconds after the expected landing, the hammer is on the icon's position and the
        // thud has sounded.
        stepFine(0.15);
        EXPECT_EQ(battleBoard->hammer->getPosition(), target);
        EXPECT_EQ(only("sound"), (std::vector<std::string>{"sound thud.mp3"}));
        dovu->onBeforeExit();
        tiktok->onBeforeExit();
    }
}

TEST_F(AttackPowerTest, TheImpactIconStandsLeftOfTheOpponentAndIsATenthOfTheViewWide)
{
    auto tiktok = make("TikTok", 3, 3);
    auto power = std::make_shared<PushEventHandler>();
    const Point ground = tiktok->getGroundPosition();
    const Size box = tiktok->originalBoundingBox().size;
    const Point at = power->positionImpactIcon(battleBoard, *tiktok);
    // The icon stands left of the opponent's ground point by a 3.5th of its width and above it by
    // its height divided by 1.4. For example, a 70 by 140 box gives 20 points left and 100 up.
    EXPECT_NEAR(at.x, ground.x - box.width / 3.5, 1e-6);
    EXPECT_NEAR(at.y, ground.y + box.height / 1.4, 1e-6);
    // The scale is a tenth of a 1024-point view over the 64-point icon: 1.6.
    EXPECT_NEAR(battleBoard->icon->getScale(), 1024.0 / 10.0 / 64.0, 1e-6);

    // Without an icon the flash is only heard.
    auto bare = std::make_shared<BattleBoard>(land, log, false);
    power->showImpact(bare);
    EXPECT_EQ(only("sound"), (std::vector<std::string>{"sound thud.mp3"}));
}

class PushTest : public AttackPowerTest {
protected:
    // Dovu's reaction alone on a plain figure.
    void SetUp() override
    {
        AttackPowerTest::SetUp();
        // Only the reaction power is added to the plain test monster, so no attack of its own is
        // involved.
        monster->addPower(PushedByOpponentEventHandler::ClassName);
        observe(*monster, {EventTypeMoveEnded, EventTypeVictimRecovered});
    }
};

TEST_F(PushTest, APushedMonsterHopsAwayWithinTheSixColumns)
{
    struct PushCase {
        const char* name;
        int column;
        int code;
        std::vector<int> hops;
        double recovered;
    };
    // Pushes move the monster away within columns 0 to 5. From 4 right: one hop to 5. From 1
    // right: hops to 3, then 4. From 0 left: it stays at 0. From 5 left: hops to 3, then 2.
    // Recovery comes at 0.3 seconds after one hop and 1.3 seconds after two.
    const std::vector<PushCase> cases{
        {"column 4 right", 4, EventTypePushedRight, {5}, 0.3},
        {"column 1 right", 1, EventTypePushedRight, {3, 4}, 1.3},
        {"column 0 left", 0, EventTypePushedLeft, {0}, 0.3},
        {"column 5 left", 5, EventTypePushedLeft, {3, 2}, 1.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        place(*monster, c.column, 2);
        origin = Clock::current().now();
        monster->performActionsOnEvent(eventFor(c.code, EventPayload{}, monster), context);
        // The first hop lands between 0.29 and 0.31 seconds, and the monster is a victim
        // throughout.
        stepFine(0.29);
        EXPECT_TRUE(monster->isVictimOfOpponentsPower());
        stepFine(0.02);
        EXPECT_EQ(int(cellOf(*monster).x), c.hops[0]);
        if (c.hops.size() > 1) {
            // A second hop lands half a second after the first.
            stepFine(0.5);
            EXPECT_EQ(int(cellOf(*monster).x), c.hops[1]);
            EXPECT_TRUE(monster->isVictimOfOpponentsPower());
        }
        // Steps on to 1.3 seconds in total, past either recovery time.
        stepFine(1.3 - now());
        EXPECT_FALSE(monster->isVictimOfOpponentsPower());
        const std::string cell = " (" + std::to_string(c.hops.back()) + ",2)";
        char at[16];
        std::snprintf(at, sizeof at, "%.2f", c.recovered);
        EXPECT_EQ(log, (std::vector<std::string>{"10@" + std::string(at) + cell, "41@" + std::string(at) + cell}));
    }
}

TEST_F(AttackPowerTest, ZazorarePushesOnceWhenItsHandTouches)
{
    auto dovu = make("Dovu", 2, 3);
    auto zazorare = make("Zazorare", 3, 3);
    ASSERT_TRUE(dovu && zazorare);
    observe(*dovu, {EventTypeStopMoving, EventTypePushedLeft, EventTypePushedRight, EventTypeVictimRecovered});
    observe(*zazorare, {EventTypeStopAfterStep});
    // Dovu stands 40 points left of Zazorare, close enough to be touched.
    dovu->getRootNode()->setPosition(Point{zazorare->getPosition().x - 40, dovu->getPosition().y});
    auto round = battle(dovu, zazorare);
    // Two contacts before the hand arrives: one push.
    dovu->performActionsOnEvent(eventFor(EventTypeMidJump, EventPayload{}, dovu), round);
    zazorare->performActionsOnEvent(eventFor(EventTypeMidJump, EventPayload{}, zazorare), round);
    // Two contacts give a single push, heard once.
    EXPECT_EQ(log, (std::vector<std::string>{"11@0.00", "12@0.00", "sound thud.mp3"}));
    stepFine(0.36);
    // Dovu is sent to column 0 of its row, 0.35 seconds in.
    EXPECT_EQ(only("21@"), (std::vector<std::string>{"21@0.35 (0,3)"}));
    stepFine(1.5);
    EXPECT_EQ(only("41@").size(), 1u);
    EXPECT_EQ(int(cellOf(*dovu).x), 0);
}

TEST_F(AttackPowerTest, APushArrivingWhenTheMonsterIsAlreadyHitPushesNobody)
{
    auto dovu = make("Dovu", 2, 3);
    auto zazorare = make("Zazorare", 2, 3);
    observe(*dovu, {EventTypePushedLeft, EventTypePushedRight});
    dovu->performActionsOnEvent(eventFor(EventTypeMidJump, EventPayload{}, dovu), battle(dovu, zazorare));
    // Dovu is marked as already hit before the hand arrives.
    dovu->setIsVictimOfOpponentsPower(true);
    stepFine(0.5);
    EXPECT_TRUE(only("2").empty());
    // The push is dropped, not kept pending for later.
    EXPECT_FALSE(zazorare->powers().filterUniqueByType<PushEventHandler>()->isPushPending());
}

TEST_F(AttackPowerTest, ContactRulesOfTheFourAttacks)
{
    struct ContactCase {
        const char* power;
        double apart;
        int rowOffset;
        bool attacks;
    };
    // Attacker on (3, 2) at x; the player `apart` points to its left.
    const std::vector<ContactCase> cases{
        {PushEventHandler::ClassName, 100, 0, false},         {PushEventHandler::ClassName, 99, 0, true},
        {PushEventHandler::ClassName, 10, 1, false},          {FlyPushEventHandler::ClassName, 100, 0, false},
        {FlyPushEventHandler::ClassName, 99, 0, true},        {StingEventHandler::ClassName, 0, 0, true},
        {StingEventHandler::ClassName, 100, 0, false},        {TongueAttackEventHandler::ClassName, 100, 0, true},
        {TongueAttackEventHandler::ClassName, 200, 0, false}, {TongueAttackEventHandler::ClassName, 0, 1, false},
    };
    auto grid = std::make_shared<LandGrid>(6, 6, 64, 4, true, "monster", 6.0f);
    ASSERT_TRUE(grid);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.power) + " " + std::to_string(c.apart) + " row+" + std::to_string(c.rowOffset));
        log.clear();
        auto player = std::make_shared<TestCharacter>();
        auto attacker = std::make_shared<TestCharacter>();
        player->addToParent(*scene, 2);
        attacker->addToParent(*scene, 2);
        attacker->addPower(c.power);
        observe(*player, {EventTypeStopMoving, EventTypeStung, EventTypePushedLeft, EventTypePushedRight});
        // The grid's cell width, used to scale the table's distances.
        const double cellWidth = land->cellWidth();
        place(*attacker, 3, 2);
        const Point at = attacker->getPosition();
        // Distances in hundredths of a cell, so the table reads as with cellWidth 100.
        const Point playerAt = land->grid2ContentCoord(3.0f, float(2 + c.rowOffset));
        // For example, with cells 64 points wide, 99 hundredths puts the player 63.36 points left
        // of the attacker.
        player->setPosition(Point{at.x - c.apart * cellWidth / 100.0, playerAt.y});
        auto round = BaseEventContext::contextWithLand(land, player, attacker, battleBoard);
        player->performActionsOnEvent(eventFor(EventTypeMidJump, EventPayload{}, player), round);
        EXPECT_EQ(!log.empty(), c.attacks);
        // Never a victim twice.
        log.clear();
        player->setIsVictimOfOpponentsPower(true);
        player->performActionsOnEvent(eventFor(EventTypeMidJump, EventPayload{}, player), round);
        EXPECT_TRUE(log.empty());
        player->onBeforeExit();
        attacker->onBeforeExit();
    }
}

TEST_F(AttackPowerTest, TentaclyStingsAndTurnsBackAfterASecond)
{
    auto tentacly = make("Tentacly", 2, 3);
    auto dovu = make("Dovu", 2, 3);
    ASSERT_TRUE(tentacly && dovu);
    observe(*dovu, {EventTypeVictimRecovered, EventTypeMoveEnded});
    // The player a little to the right, on the same cell.
    const Point placed = dovu->getPosition();
    dovu->getRootNode()->setPosition(Point{placed.x + 5, placed.y});
    // The facing before the sting, to check that Tentacly turns toward the player and then back.
    const bool facing = tentacly->skeletonNode()->getSkeleton().isFlipX();
    tentacly->performActionsOnEvent(eventFor(EventTypeMidJump, EventPayload{}, tentacly), battle(dovu, tentacly));
    stepFine(kFine);
    EXPECT_NE(tentacly->skeletonNode()->getSkeleton().isFlipX(), facing);
    stepFine(1.0);
    EXPECT_EQ(tentacly->skeletonNode()->getSkeleton().isFlipX(), facing);
    stepFine(2.6);
    // One zap, then recovery at 3.60 seconds, and Dovu is back exactly where it was placed.
    EXPECT_EQ(log, (std::vector<std::string>{"sound zap.mp3", "41@3.60"}));
    EXPECT_EQ(dovu->getRootNode()->getPosition(), placed);
}

class FlyTest : public AttackPowerTest {
protected:
    void SetUp() override
    {
        AttackPowerTest::SetUp();
        // The configured move interval is saved and set to 3 for these tests; TearDown restores
        // it.
        moveEvery = QuorvaneConfiguration::getSharedInstance().ruveduzMoveEvery();
        QuorvaneConfiguration::getSharedInstance().setRuveduzMoveEvery(3);
        fly = std::make_shared<TestCharacter>();
        fly->addToParent(*scene, 2);
        fly->addPower(FlyRandomlyEventHandler::ClassName);
        flyPower = fly->powers().filterUniqueByType<FlyRandomlyEventHandler>();
        observe(*fly, {EventTypeAfterMove, EventTypeMidJump, EventTypeOutOfBounds});
        place(*fly, 2, 2);
        // In this context the monster is the good character and the fly is the bad one.
        flyContext = BaseEventContext::contextWithLand(land, monster, fly, battleBoard);
    }
    void tick(EventPayload data = {})
    {
        fly->performActionsOnEvent(eventFor(EventTypeCountDown, std::move(data), fly), flyContext);
        stepFine(1.0);
    }

    void TearDown() override
    {
        QuorvaneConfiguration::getSharedInstance().setRuveduzMoveEvery(moveEvery);
        AttackPowerTest::TearDown();
    }

    int moveEvery = 0;
    std::shared_ptr<TestCharacter> fly;
    std::shared_ptr<FlyRandomlyEventHandler> flyPower;
    std::shared_ptr<BaseEventContext> flyContext;
};

// With an interval of 3, the fly moves on the fourth tick after each flight: ticks 4, 8 and 12.
TEST_F(FlyTest, DarkFlyFliesEveryFourthTickNeverBackNorInPlace)
{
    ASSERT_EQ(QuorvaneConfiguration::getSharedInstance().ruveduzMoveEvery(), 3);
    std::vector<int> flights;
    Point left = cellOf(*fly);
    for (int number = 1; number <= 12; ++number) {
        const Point before = cellOf(*fly);
        const Point from = fly->getPosition();
        fly->performActionsOnEvent(eventFor(EventTypeCountDown, EventPayload{}, fly), flyContext);
        const auto drawn = flyPower->previousPosition();
        // Two fine steps after the tick, either a change of position or a 13 note marks that the
        // tick started a flight.
        stepFine(2.0 * kFine);
        if (fly->getPosition() != from || !only("13@").empty()) {
            flights.push_back(number);
        }
        stepFine(1.0 - 2.0 * kFine);
        if (cellOf(*fly) != before) {
            // A flight never lands on the cell the fly last left. Left is updated to the cell it
            // flew from.
            EXPECT_NE(cellOf(*fly), left) << "tick " << number;
            left = before;
            const double distance = std::hypot(fly->getPosition().x - from.x, fly->getPosition().y - from.y);
            // Flights move at 1000 points a second, so each one fits within its one-second tick.
            EXPECT_LE(distance / 1000.0, 1.0);
        }
        (void)drawn;
        // 13 notes are cleared after each tick so the next tick's check sees only its own.
        log.erase(std::remove_if(log.begin(), log.end(), [](const auto& n) { return n.rfind("13@", 0) == 0; }),
                  log.end());
    }
    EXPECT_EQ(flights, (std::vector<int>{4, 8, 12}));
    EXPECT_TRUE(only("8@").empty());
}

TEST_F(FlyTest, AFlightLastsItsDistanceOverAThousand)
{
    auto event = eventFor(EventTypeFlyRandomly, EventPayload{}, fly);
    const Point from = fly->getPosition();
    fly->performActionsOnEvent(event, flyContext);
    const auto cell = event->data().getPoint();
    ASSERT_TRUE(cell);
    const Point to = land->grid2ContentCoord(float(cell->x), float(cell->y));
    // A flight lasts its distance divided by 1000 seconds. The arrival note is absent 0.02 seconds
    // before that time and present 0.02 seconds after it.
    const double seconds = std::hypot(to.x - from.x, to.y - from.y) / 1000.0;
    stepFine(seconds - 0.02);
    EXPECT_TRUE(only("9@").empty());
    stepFine(0.04);
    EXPECT_EQ(only("9@").size(), 1u);
}

TEST_F(FlyTest, TheAvoidListKeepsItOutAndAFullOneStopsIt)
{
    EventPayload::Array twoLeftColumns;
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 6; ++row) {
            // The avoid list is a list of [column, row] pairs; here they cover all six rows of
            // columns 0 and 1.
            twoLeftColumns.emplace_back(EventPayload::Array{column, row});
        }
    }
    for (int flight = 0; flight < 20; ++flight) {
        auto event =
            eventFor(EventTypeFlyRandomly, EventPayload{EventPayload::Dictionary{{"avoid", twoLeftColumns}}}, fly);
        fly->performActionsOnEvent(event, flyContext);
        ASSERT_TRUE(event->data().getPoint());
        // Over 20 flights the fly never lands in the avoided columns.
        EXPECT_GE(event->data().getPoint()->x, 2.0);
        stepFine(1.5);
    }
    EventPayload::Array everything;
    for (int column = 0; column < 6; ++column) {
        for (int row = 0; row < 6; ++row) {
            everything.emplace_back(EventPayload::Array{column, row});
        }
    }
    // When every cell is avoided, the fly stays where it is and one line is written to the
    // skeleton log.
    SkeletonLogCapture capture;
    const Point before = fly->getPosition();
    auto event = eventFor(EventTypeFlyRandomly, EventPayload{EventPayload::Dictionary{{"avoid", everything}}}, fly);
    fly->performActionsOnEvent(event, flyContext);
    stepFine(1.5);
    EXPECT_EQ(fly->getPosition(), before);
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(AttackPowerTest, DarkFlyPushesAtOnceWithAFlashAndTwoThuds)
{
    auto dovu = make("Dovu", 2, 3);
    auto darkFly = make("DarkFly", 3, 3);
    observe(*dovu, {EventTypeStopMoving, EventTypePushedLeft, EventTypePushedRight});
    dovu->getRootNode()->setPosition(Point{darkFly->getPosition().x + 30, dovu->getPosition().y});
    darkFly->performActionsOnEvent(eventFor(EventTypeAfterMove, EventPayload{}, darkFly), battle(dovu, darkFly));
    // 11 from the push, 11 again from the reaction, which also names its
    // destination.
    EXPECT_EQ(log,
              (std::vector<std::string>{"11@0.00", "11@0.00", "22@0.00 (5,3)", "sound thud.mp3", "sound thud.mp3"}));
}

} // namespace
} // namespace quorvane
