// Taking hits (damage stages and their reports), TikTok's shock, the sting
// reaction that follows it, and a slice of a practice round where the two
// meet on a board.
#include <gtest/gtest.h>

#include <cmath>

#include "PowerTest.h"
#include "characters/CharacterContext.h"
#include "characters/CharacterFactory.h"
#include "characters/LifeStatus.h"
#include "characters/SkeletonCharacter.h"
#include "characters/animation/AnimationType.h"
#include "characters/powers/ShockEventHandler.h"
#include "characters/powers/StungByOpponentEventHandler.h"
#include "characters/roster/Dovu.h"
#include "platform/skeleton/SkeletonLogCapture.h"
#include "platform/skeleton/SkeletonNode.h"

namespace quorvane {
namespace {

// Notes what the powers ask of it ("play <name>") in the shared log.
class PlayingCharacter : public TestCharacter {
public:
    // Drives roster characters through hit events, TikTok's shock and the stung reaction, and
    // checks what they play and report against one shared log of strings. PlayingCharacter and
    // SoundLoggingBoard push "play ..." and "sound ..." notes into the same vector as the observed
    // events, so one expected list fixes the order of animation, report and sound.
    // HealthAndShockTest registers the classes, builds characters by class name and resets origin,
    // from which the expected times count. ShockTest adds a player, and an attacker holding the
    // shock power, and routes sounds through the logging board. Tests move time with step and
    // stepFine and read the log at chosen moments.
    explicit PlayingCharacter(std::vector<std::string>& sharedLog) : log(sharedLog) {}
    // Logs every requested animation and answers 0 whatever the name; the looping flag is not
    // used.
    int playAnimation(const std::string& name, bool) override
    {
        log.push_back("play " + name);
        return 0;
    }

private:
    // Refers to the fixture's log, so the fixture must outlive this character.
    std::vector<std::string>& log;
};

// Notes the sounds in the shared log, in order with everything else.
class SoundLoggingBoard : public FakeGameController {
public:
    SoundLoggingBoard(std::shared_ptr<LandGrid> grid, std::vector<std::string>& sharedLog)
        : FakeGameController(std::move(grid)), log(sharedLog)
    {}
    // Notes the sound first and then hands on to the fake board, so the caller still gets the
    // fake's source.
    std::shared_ptr<SoundSource> playSound(const std::string& file) override
    {
        log.push_back("sound " + file);
        return FakeGameController::playSound(file);
    }

private:
    std::vector<std::string>& log;
};

class HealthAndShockTest : public PowerTest {
protected:
    // Classes must be registered before make() can create roster characters by name. Origin is set
    // last, so setup time is not part of the logged times.
    void SetUp() override
    {
        PowerTest::SetUp();
        CharactersRegistration::registerClasses();
        origin = Clock::current().now();
    }

    // Gives null when the factory makes nothing or makes a character that is not a
    // SkeletonCharacter. Only a cast that succeeds is added to the scene at depth 2, which is why
    // callers ASSERT on the result.
    std::shared_ptr<SkeletonCharacter> make(const std::string& className)
    {
        auto character = std::dynamic_pointer_cast<SkeletonCharacter>(CharacterFactory::create(className));
        if (character) {
            character->addToParent(*scene, 2);
        }
        return character;
    }
    // Sends the character a health change event that carries lifeStatus. The context holds the
    // fixture's land, monster and board, with the character in the third place.
    void hit(const std::shared_ptr<Character>& character, int lifeStatus)
    {
        auto victimContext = BaseEventContext::contextWithLand(land, monster, character, board);
        character->performActionsOnEvent(eventFor(EventTypeHealthChange, lifeStatus, character), victimContext);
    }
    // Name of the animation current on the given track, or an empty string when that track holds
    // nothing.
    static std::string playing(const SkeletonCharacter& character, int track)
    {
        const TrackEntry* entry = character.skeletonNode()->getState().getCurrent(track);
        return entry ? entry->name : "";
    }
};

// Dying skips any wait, so open_lock plays after a single frame. Even so, nothing is reported
// until a full second has passed, and then both observed events come together at 1.00.
TEST_F(HealthAndShockTest, ALockOpensAtOnceAndReportsItsDeath)
{
    auto lock = make("Lock");
    ASSERT_TRUE(lock);
    observe(*lock, {EventTypeHealthChanged, EventTypeDied});
    hit(lock, LifeStatusDead);
    step(kFrame);
    EXPECT_EQ(playing(*lock, 0), "open_lock");
    EXPECT_TRUE(log.empty());
    stepFine(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"36@1.00", "37@1.00"}));
}

// Platos has no animation for this stage, so its hit is reported straight away at 0.00.
TEST_F(HealthAndShockTest, AStageTheCharacterDoesNotRegisterReportsAtOnce)
{
    auto platos = make("Platos");
    ASSERT_TRUE(platos);
    observe(*platos, {EventTypeHealthChanged, EventTypeDied});
    hit(platos, LifeStatusFirstHit);
    EXPECT_EQ(log, (std::vector<std::string>{"36@0.00"}));
}

TEST_F(HealthAndShockTest, TikTokTakesThreeHitsInTurnAndDiesAfterTheLastStage)
{
    auto tiktok = make("TikTok");
    ASSERT_TRUE(tiktok);
    observe(*tiktok, {EventTypeHealthChanged, EventTypeDied});
    hit(tiktok, LifeStatusFirstHit);
    hit(tiktok, LifeStatusSecondHit);
    hit(tiktok, LifeStatusDead);
    // The first stage waits for the first idle loop (2 s); each stage then
    // follows the one before: 1 s, 1 s, 1.2 s.
    stepFine(6.0);
    // First hit: 2 s of idle plus a 1 s stage, noted at 3.00. Second: 3.00 + 1 = 4.00. Dying: 4.00
    // + 1.2 = 5.20, where the stage and the death are noted together.
    EXPECT_EQ(log, (std::vector<std::string>{"36@3.00", "36@4.00", "36@5.20", "37@5.20"}));
}

TEST_F(HealthAndShockTest, AStageMissingFromTheArtIsSkippedAndSaidOnce)
{
    // Built by hand with one idle animation and one damage stage whose animation name is absent
    // from the art.
    auto figure = std::make_shared<SkeletonCharacter>();
    figure->setName("tiktok");
    figure->addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    figure->addAnimation("no_such_fall", false, AnimationTypeDamage, LifeStatusFirstHit);
    figure->addPower("HealthChangeEventHandler");
    figure->onAfterInit();
    figure->addToParent(*scene, 2);
    observe(*figure, {EventTypeHealthChanged});
    // Collects skeleton log lines only from here on, so the count below covers just the two hits.
    SkeletonLogCapture capture;
    hit(figure, LifeStatusFirstHit);
    hit(figure, LifeStatusFirstHit);
    // Both hits report at 0.00 and nothing is queued for the missing stage. Its name shows up in
    // exactly one captured line, even though the stage was hit twice.
    EXPECT_EQ(log, (std::vector<std::string>{"36@0.00", "36@0.00"}));
    EXPECT_EQ(figure->queuedAnimationCount(), 0u);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("no_such_fall"), std::string::npos);
}

class ShockTest : public HealthAndShockTest {
protected:
    // Both PlayingCharacters and the board write to the fixture's log, so a single expected list
    // checks animations, reports and sounds in order. Only the attacker holds the shock power, and
    // only the player's stung events are observed.
    void SetUp() override
    {
        HealthAndShockTest::SetUp();
        player = std::make_shared<PlayingCharacter>(log);
        attacker = std::make_shared<PlayingCharacter>(log);
        player->addToParent(*scene, 2);
        attacker->addToParent(*scene, 2);
        attacker->addPower(ShockEventHandler::ClassName);
        observe(*player, {EventTypeStung});
        soundBoard = std::make_shared<SoundLoggingBoard>(land, log);
        // The player fills the monster's place and the attacker the other place, with the
        // sound-logging board as the board.
        shockContext = BaseEventContext::contextWithLand(land, player, attacker, soundBoard);
    }
    // Both on row 2, `apart` points between their ground x.
    void standApart(double apart)
    {
        // The attacker stands at cell (3,2). The player takes its y and stands `apart` points to
        // its left.
        place(*attacker, 3, 2);
        const Point at = attacker->getPosition();
        player->setPosition(Point{at.x - apart, at.y});
    }
    // Whoever jumps, the event goes out with shockContext, so the player and the attacker keep
    // their roles.
    void midJumpOf(const std::shared_ptr<Character>& jumper, int type = EventTypeMidJump)
    {
        jumper->performActionsOnEvent(eventFor(type, EventPayload{}, jumper), shockContext);
    }

    std::shared_ptr<PlayingCharacter> player;
    std::shared_ptr<PlayingCharacter> attacker;
    std::shared_ptr<SoundLoggingBoard> soundBoard;
    std::shared_ptr<BaseEventContext> shockContext;
};

// The cases show where contact begins: exactly one cell width apart gives no shock, one point less
// does. The result is the same whichever of the two sends the mid jump.
TEST_F(ShockTest, ContactIsLessThanOneCellWidthOnTheRowOnEitherStep)
{
    const double cell = land->cellWidth();
    struct ContactCase {
        const char* name;
        double apart;
        bool playerJumps;
        bool shocked;
    };
    const std::vector<ContactCase> cases{
        {"one cell apart, player's step", cell, true, false},
        {"one cell apart, attacker's step", cell, false, false},
        {"just under a cell, player's step", cell - 1, true, true},
        {"just under a cell, attacker's step", cell - 1, false, true},
        {"same place", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared for each case, so each one judges only its own notes.
        log.clear();
        standApart(c.apart);
        // The player pointer is converted so that both branches of the conditional have the same
        // type.
        midJumpOf(c.playerJumps ? std::shared_ptr<Character>(player) : attacker);
        EXPECT_EQ(!log.empty(), c.shocked);
    }
}

TEST_F(ShockTest, TheAttackerZapsThenThePlayerIsStungAndShaken)
{
    standApart(10);
    midJumpOf(player);
    // Attacker's attack animation first, then the player's 24@ note at 0.00, then the zap through
    // the board, then the player's shock_2.
    EXPECT_EQ(
        log, (std::vector<std::string>{"play attack", "24@0.00", "sound Assets/audio/sounds/zap.mp3", "play shock_2"}));
}

// While the player is another power's victim, neither a contact mid jump nor EventTypeShock logs
// anything. Once it is freed, a mid jump far away on another row still logs nothing, yet
// EventTypeShock sent to the attacker gives four notes, the same count as a contact shock.
TEST_F(ShockTest, AVictimIsNeverShockedAndCode19NeedsNoContact)
{
    standApart(10);
    player->setIsVictimOfOpponentsPower(true);
    midJumpOf(player);
    midJumpOf(attacker, EventTypeShock);
    EXPECT_TRUE(log.empty());

    player->setIsVictimOfOpponentsPower(false);
    place(*attacker, 5, 0);
    place(*player, 0, 4);
    midJumpOf(player);
    EXPECT_TRUE(log.empty());
    midJumpOf(attacker, EventTypeShock);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(HealthAndShockTest, AStungMonsterFallsVanishesAndStandsAgainAtItsOrigin)
{
    monster->addPower(StungByOpponentEventHandler::ClassName);
    observe(*monster, {EventTypeMoveEnded, EventTypeVictimRecovered, EventTypeStopMoving});
    place(*monster, 2, 3);
    const Point start = monster->getPosition();
    // Moved since it was placed: it comes back to where it was placed.
    monster->getRootNode()->setPosition(Point{start.x + 40, start.y});
    // Being stung marks the monster a victim at once and is noted at 0.00.
    monster->performActionsOnEvent(eventFor(EventTypeStung, EventPayload{}, monster), context);
    EXPECT_TRUE(monster->isVictimOfOpponentsPower());
    EXPECT_EQ(log, (std::vector<std::string>{"11@0.00"}));
    // At 1.5 s it lies at -90 degrees and is still visible. By 2.5 s it is hidden.
    stepFine(1.5);
    EXPECT_NEAR(monster->getRootNode()->getRotation(), -90.0, 1e-6);
    EXPECT_TRUE(monster->getRootNode()->isVisible());
    stepFine(1.0);
    EXPECT_FALSE(monster->getRootNode()->isVisible());
    // It is still held at 3.59 s. By 3.60 s it is visible again, back at `start`, upright and
    // freed, with a note at 3.60.
    stepFine(1.09);
    EXPECT_TRUE(monster->isVictimOfOpponentsPower());
    stepFine(0.01);
    EXPECT_TRUE(monster->getRootNode()->isVisible());
    EXPECT_EQ(monster->getRootNode()->getPosition(), start);
    EXPECT_NEAR(monster->getRootNode()->getRotation(), 0.0, 1e-6);
    EXPECT_FALSE(monster->isVictimOfOpponentsPower());
    EXPECT_EQ(log, (std::vector<std::string>{"11@0.00", "41@3.60"}));
}

// Dovu starts at (0,2) and TikTok at (5,2) on the board scale, with (3,2) tagged as the correct
// tile. Dovu walks toward TikTok while TikTok gets countdown ticks, until a 24@ note shows the
// shock.
TEST_F(HealthAndShockTest, PracticeSliceTikTokShocksDovuMidJumpAndDovuReturnsToItsStart)
{
    auto dovu = std::dynamic_pointer_cast<Dovu>(make("Dovu"));
    auto tiktok = make("TikTok");
    ASSERT_TRUE(dovu && tiktok);
    dovu->adjustScaleFor(CharacterContextBoard);
    tiktok->adjustScaleFor(CharacterContextBoard);
    place(*dovu, 0, 2);
    place(*tiktok, 5, 2);
    const Point dovuStart = dovu->getPosition();
    board->setTag(3, 2, GameController::TileTagCorrect);
    auto round = BaseEventContext::contextWithLand(land, dovu, tiktok, board);
    observe(*dovu, {EventTypeStung, EventTypeVictimRecovered});
    observe(*tiktok, {EventTypeMidJump});

    // Dovu heads for the far end of the row; TikTok ticks towards the candy.
    dovu->performActionsOnEvent(eventFor(EventTypeMoveTo, Point{5, 2}, dovu), round);
    int tick = 0;
    double stungAt = -1.0;
    // At most 1200 fine steps; the loop stops once a note starting with 24@ has been seen. If none
    // appears, the ASSERT below ends the test.
    for (int frame = 0; frame < 1200 && stungAt < 0; ++frame) {
        // Every 100 fine steps TikTok gets one countdown tick, its value falling from 60 by one
        // each time.
        if (frame % 100 == 0) {
            tiktok->performActionsOnEvent(eventFor(EventTypeCountDown, 60 - tick++, tiktok), round);
        }
        stepFine(kFine);
        for (const auto& note : log) {
            // rfind with position 0 tests whether the note starts with 24@.
            if (note.rfind("24@", 0) == 0) {
                stungAt = now();
            }
        }
    }
    ASSERT_GE(stungAt, 0.0) << "no shock";
    EXPECT_TRUE(dovu->isVictimOfOpponentsPower());
    EXPECT_EQ(dovu->getFaceExpressionForCurrentState(), "dovu_final_surprised");
    // The hold lasts 3.6 s from the shock. Stepping 3.55 s and then 0.1 s lands 0.05 s past its
    // end, which is checked within 0.02.
    const double heldUntil = stungAt + 3.6;
    stepFine(3.55);
    EXPECT_TRUE(dovu->isVictimOfOpponentsPower());
    stepFine(0.1);
    EXPECT_FALSE(dovu->isVictimOfOpponentsPower());
    EXPECT_NEAR(now(), heldUntil + 0.05, 0.02);
    // Dovu is back on its start cell and at its exact start point.
    EXPECT_EQ(cellOf(*dovu), (Point{0, 2}));
    EXPECT_EQ(dovu->getPosition(), dovuStart);
}

} // namespace
} // namespace quorvane
