// The story frames that make characters act: random walks and flights,
// attacks on the monster, collisions, impacts, the breaking land and the
// scripted battles. The characters are stand-ins that note what they are
// asked to play and let the test fire their skeleton events; powers are
// stand-ins that note the events and answer when the test says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "StoryPlayerTest.h"
#include "characters/GameController.h"
#include "characters/animation/SkeletonEventValue.h"
#include "characters/events/BaseEventHandler.h"
#include "characters/events/Event.h"
#include "characters/events/EventCallbackArguments.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventPayload.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "characters/land/LandRow.h"
#include "data/util/QuorvaneRandom.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/Clock.h"
#include "story/StoryActionsDemoLayer.h"
#include "story/executors/BaseBattleWithExecutor.h"
#include "story/executors/BaseEventExecutor.h"
#include "story/executors/BaseVictimAttackExecutor.h"
#include "story/executors/BattleWithZazorareAnimationExecutor.h"
#include "story/executors/FlyRandomlyAnimationExecutor.h"
#include "story/executors/SceneData.h"
#include "story/executors/VododuzLandExecutor.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

// One frame at 60 fps. Tests step a couple of these past a boundary so the player has run the
// frame that follows it.
constexpr double kActionTick = 1.0 / 60.0;
// A 1000-second blocking delay after the marker, so the story never ends or moves on while a test
// is still looking.
constexpr const char* kActionHold = R"({"type": "TimeDelay", "inSeconds": 1000, "isBlocking": true})";
// A Setup that adds DarkMagician. Once wentOn finds that character, every frame before the marker
// has finished.
constexpr const char* kActionMarker = R"({"type": "Setup", "characters": [{"name": "DarkMagician"}]})";
// A 0.1 s blocking delay after the cast. During it the test adds powers before the first frame
// under test runs, which is why startClock and the step(0.1 + ...) calls add 0.1.
constexpr const char* kActionWait = R"({"type": "TimeDelay", "inSeconds": 0.1, "isBlocking": true})";

// A stand-in that notes its animations, its damage queue and its idle
// switch, and keeps its skeleton-event listeners for the test to fire.
class ActingCharacter : public StandInCharacter {
public:
    int playAnimation(const std::string& name, bool) override
    {
        played.push_back(name);
        return 0;
    }
    void stopOtherAnimationsAndStart(const std::string& name, bool) override { played.push_back(name); }
    // Keeps only the life status and the clock time of the call, so the DarkFly test can compare
    // each stage against its expected time.
    void enqueueAnimationForEvent(int, int lifeStatus, CallbackTarget, CallbackSelector, std::any) override
    {
        stages.push_back({lifeStatus, Clock::current().now()});
    }
    // idle stays empty until this is first called, so a test can tell "never switched" apart from
    // "switched off".
    int setIdleAnimations(bool enabled) override
    {
        idle = enabled;
        return 0;
    }
    void stopIdleAnimations() override { idle = false; }
    void addEventListener(AnimationEventCallbackData listener) override { listeners.push_back(std::move(listener)); }
    // Removes every listener whose target matches. The battle test expects the list to be empty
    // once its frame has ended.
    void removeEventListenerForTarget(const CallbackTarget& target) override
    {
        listeners.erase(
            std::remove_if(listeners.begin(), listeners.end(),
                           [&target](const auto& entry) { return isSameTarget(entry.callbackTarget, target); }),
            listeners.end());
    }
    void fire(int skeletonEvent)
    {
        // Iterates over a copy, because a callback may add or remove listeners, and erasing from
        // the live vector would invalidate the loop.
        const auto copies = listeners;
        for (const auto& listener : copies) {
            // Only listeners registered for this exact skeleton event are called, so firing the
            // other weapon's event reaches nothing.
            if (listener.eventType == skeletonEvent) {
                performCallback(listener.callbackTarget, listener.callbackSelector, listener.callbackData);
            }
        }
    }
    bool hasPlayed(const std::string& name) const
    {
        return std::find(played.begin(), played.end(), name) != played.end();
    }

    struct Stage {
        int lifeStatus;
        double at;
    };
    std::vector<std::string> played;
    std::vector<Stage> stages;
    std::vector<AnimationEventCallbackData> listeners;
    // Empty until the character's idle switch is first touched.
    std::optional<bool> idle;
};

// Notes the events of its types; the test answers them with a follow-up
// in the same chain. Events are dropped at the end of the test (they hold
// the executor, which holds this power's character).
class NotingPower : public BaseEventHandler {
public:
    // Registers each type with the base handler, so that events of those types are passed to
    // applyOnEvent.
    explicit NotingPower(std::vector<int> types)
    {
        for (int type : types) {
            addApplicableEvent(type);
        }
    }
    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override
    {
        // Only records the event and context in the order they arrive. Nothing answers them, so
        // the executor that raised the event waits until the test calls answer.
        seen.push_back({event, context});
    }
    // Raises followUp on the chain of the noted event at index, aimed at that event's target, so
    // the waiting executor sees it as the reply. A bad index throws through at().
    void answer(std::size_t index, int followUp, EventPayload data = {})
    {
        const auto [event, context] = seen.at(index);
        raiseEventOnCharacter(followUp, event, context, std::move(data), event->target());
    }

    std::vector<EventCallbackArguments> seen;
};

class ActionExecutorsTest : public StoryPlayerTest {
protected:
    void SetUp() override
    {
        StoryPlayerTest::SetUp();
        // A fixed seed makes the random walk and flight choose the same cells on every run.
        QuorvaneRandom::getSharedInstance().seed(5);
        for (const char* name : {"Dovu", "Dextra", "TikTok", "Shield", "DarkFly", "Zazorare", "Platos", "Treevil"}) {
            // Each of these names builds an ActingCharacter and records it in acting, so tests can
            // inspect the character after the story has created it.
            CharacterFactory::registry.add(name, [this] {
                auto character = std::make_shared<ActingCharacter>();
                acting.push_back(character);
                return character;
            });
        }
    }
    void TearDown() override
    {
        // Dropping the noted events first releases the executors they hold before the scene is
        // torn down.
        for (const auto& power : powers) {
            power->seen.clear();
        }
        // Cancels every pending run-loop call, so no wait scheduled by an executor fires after the
        // test.
        RunLoop::getSharedInstance().cancelAll();
        StoryPlayerTest::TearDown();
    }

    // The cast, a short wait (for powers to be added), the frames, the
    // marker and a hold.
    std::shared_ptr<StoryScene> play(const std::string& cast, const std::vector<std::string>& frames)
    {
        // For frames {A, B} the text is [cast, wait, A, B, marker, hold].
        std::string text = "[" + cast + "," + kActionWait;
        for (const auto& frame : frames) {
            text += "," + frame;
        }
        return showStory("ActionScene", text + "," + kActionMarker + "," + kActionHold + "]");
    }
    // others must begin with a comma. For example, cast(", {\"name\": \"TikTok\"}", 3) places Dovu
    // at (3, 3) and adds TikTok after it.
    static std::string cast(const std::string& others, int dovuColumn = 2)
    {
        return R"({"type": "Setup", "characters": [{"name": "Dovu", "positionX": )" + std::to_string(dovuColumn)
            + R"(, "positionY": 3})" + others + "]}";
    }
    std::shared_ptr<NotingPower> givePower(const StoryScene& scene, const char* name, std::vector<int> types)
    {
        // The power is kept in powers as well as on the character, so TearDown can clear its
        // events.
        auto power = std::make_shared<NotingPower>(std::move(types));
        scene.getSceneData()->getCharacterWithName(name)->powers().addObject(power);
        powers.push_back(power);
        return power;
    }
    // Returns null for a character that SetUp did not register, such as ImpactSprite or
    // DarkMagician.
    static std::shared_ptr<ActingCharacter> actor(const StoryScene& scene, const char* name)
    {
        return std::dynamic_pointer_cast<ActingCharacter>(scene.getSceneData()->getCharacterWithName(name));
    }
    static bool wentOn(const StoryScene& scene)
    {
        return scene.getSceneData() && scene.getSceneData()->getCharacterWithName("DarkMagician");
    }
    // Converts a content position to the land grid and keeps only the column, truncated to an int.
    static int columnOf(const StoryScene& scene, const Point& ground)
    {
        return static_cast<int>(
            const_cast<StoryScene&>(scene).getLand()->content2GridCoord(float(ground.x), float(ground.y)).x);
    }
    // Steps to `seconds` after the frames started (the cast's wait and a tick).
    void stepTo(double seconds)
    {
        // Only steps forward; if the clock is already past the target, nothing happens. For
        // example, with origin 10.1167 and seconds 1.0, it steps up to 11.1167.
        const double target = origin + seconds;
        const double now = Clock::current().now();
        if (target > now) {
            step(target - now);
        }
    }
    // Call right after play. origin is then the moment the first frame under test starts: now plus
    // the 0.1 s wait plus one tick.
    void startClock() { origin = Clock::current().now() + 0.1 + kActionTick; }

    std::vector<std::shared_ptr<ActingCharacter>> acting;
    std::vector<std::shared_ptr<NotingPower>> powers;
    double origin = 0.0;
};

TEST_F(ActionExecutorsTest, ARandomWalkStepsToANeighbourUntilStoppedAtTheNextMoveEnd)
{
    constexpr const char* start = R"({"type": "MoveRandomlyAnimation", "character": "Dovu"})";
    // From the ends of the row there is one way only.
    for (const auto& [column, next] : {std::pair{0, 1}, std::pair{5, 4}}) {
        SCOPED_TRACE(column);
        auto scene = play(cast("", column), {start});
        auto power = givePower(*scene, "Dovu", {EventTypeMoveTo});
        const auto dovu = scene->getSceneData()->getCharacterWithName("Dovu");
        // Steps past the cast's wait and two ticks, so the walk has raised its first MoveTo.
        step(0.1 + 2 * kActionTick);
        ASSERT_EQ(power->seen.size(), 1u);
        // From column 0 the only neighbour is column 1, and from column 5 it is column 4; the row
        // stays at 3.
        EXPECT_EQ(power->seen[0].event->data().getPoint(), (Point{double(next), 3.0}));
        EXPECT_EQ(power->seen[0].context->goodCharacter(), dovu);
        // A walk raises its move with Dovu as the good character and no bad character.
        EXPECT_FALSE(power->seen[0].context->badCharacter());
        EXPECT_TRUE(wentOn(*scene)) << "the walk does not hold the story";
        // Drops this iteration's events, so they do not keep the scene's executor alive into the
        // next play.
        power->seen.clear();
    }

    // "Stop" between two cells takes effect when the step ends.
    auto scene = play(cast(""),
                      {start, R"({"type": "TimeDelay", "inSeconds": 0.5, "isBlocking": true})",
                       R"({"type": "MoveRandomlyAnimation", "character": "Dovu", "command": "Stop"})"});
    auto power = givePower(*scene, "Dovu", {EventTypeMoveTo});
    step(0.1 + 2 * kActionTick);
    ASSERT_EQ(power->seen.size(), 1u);
    // Answering MoveEnded makes the walk raise its next MoveTo at once, without any clock step.
    power->answer(0, EventTypeMoveEnded);
    ASSERT_EQ(power->seen.size(), 2u) << "the next step follows the end of a step";
    // 0.6 s passes the 0.5 s delay, so the Stop frame has run while a step is still pending.
    step(0.6);
    EXPECT_EQ(power->seen.size(), 2u) << "the stop waits for the step to end";
    // Ending the pending step raises nothing more: the stop took effect at that step's end.
    power->answer(1, EventTypeMoveEnded);
    EXPECT_EQ(power->seen.size(), 2u);
}

TEST_F(ActionExecutorsTest, ASecondStartOfAWalkLeavesOneLoop)
{
    constexpr const char* start = R"({"type": "MoveRandomlyAnimation", "character": "Dovu"})";
    // Two start frames give two loops, each raising its own MoveTo.
    auto scene = play(cast(""), {start, start});
    auto power = givePower(*scene, "Dovu", {EventTypeMoveTo});
    step(0.1 + 2 * kActionTick);
    ASSERT_EQ(power->seen.size(), 2u);
    // Answering the first loop's event raises nothing, while every answer to the second loop's
    // latest event raises exactly one more.
    power->answer(0, EventTypeMoveEnded);
    EXPECT_EQ(power->seen.size(), 2u) << "the older loop stops";
    power->answer(1, EventTypeMoveEnded);
    EXPECT_EQ(power->seen.size(), 3u);
    power->answer(2, EventTypeMoveEnded);
    EXPECT_EQ(power->seen.size(), 4u);
}

TEST_F(ActionExecutorsTest, ARandomFlightAvoidsTheLeftColumnsAndWaitsThreeSecondsOnTheRunLoop)
{
    auto scene =
        play(cast(R"(, {"name": "DarkFly"})"), {R"({"type": "FlyRandomlyAnimation", "character": "DarkFly"})"});
    auto power = givePower(*scene, "DarkFly", {EventTypeFlyRandomly});
    const auto fly = scene->getSceneData()->getCharacterWithName("DarkFly");
    step(0.1 + 2 * kActionTick);
    ASSERT_EQ(power->seen.size(), 1u);
    const auto& seen = power->seen[0];
    EXPECT_FALSE(seen.context->goodCharacter());
    EXPECT_EQ(seen.context->badCharacter(), fly);
    // The flight's payload is a dictionary whose "avoid" entry lists the grid cells the flight
    // must not land on.
    const auto* dictionary = seen.event->data().getDictionary();
    ASSERT_TRUE(dictionary);
    const auto& avoid = std::any_cast<const EventPayload::Array&>(dictionary->at("avoid"));
    ASSERT_EQ(avoid.size(), 12u);
    for (const auto& cell : avoid) {
        // Every avoided cell has x below 2, i.e. lies in the two leftmost columns.
        EXPECT_LT(std::any_cast<Point>(cell).x, 2.0);
    }

    // Answering AfterMove starts a wait of WaitSeconds on the run loop. The next FlyRandomly
    // appears only between 0.1 s before and 0.1 s after that wait.
    power->answer(0, EventTypeAfterMove);
    step(FlyRandomlyAnimationExecutor::WaitSeconds - 0.1);
    EXPECT_EQ(power->seen.size(), 1u);
    step(0.2);
    ASSERT_EQ(power->seen.size(), 2u);

    // A wait pending when the scene leaves is dropped.
    power->answer(1, EventTypeAfterMove);
    // The single pending run-loop call is the new wait. Replacing the scene and stepping past it
    // raises nothing.
    EXPECT_EQ(RunLoop::getSharedInstance().getPendingCount(), 1u);
    director().replaceScene(standInScene("Home", "Home"));
    step(FlyRandomlyAnimationExecutor::WaitSeconds + 0.1);
    EXPECT_EQ(power->seen.size(), 2u);
}

TEST_F(ActionExecutorsTest, StingTongueAndShockKnockTheMonsterOverAndBringItBackAtTheStart)
{
    struct Case {
        // turnFrom is when Dovu starts tipping over, hiddenAt is when it disappears, and endsAt is
        // when the blocking frame finishes. All are measured from startClock.
        const char* type;
        const char* attackerAnimation;
        const char* victimAnimation;
        double turnFrom;
        double hiddenAt;
        double endsAt;
    };
    const Case cases[] = {
        {"StingAnimation", "rt_sting_hand", nullptr, 1.0, 2.5, 3.5},
        {"TongueAttackAnimation", "fast_attack", "slime", 0.2, 2.5, 3.5},
        {"ShockAnimation", "attack", "shock_2", 1.0, 3.5, 4.6},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.type);
        auto scene = play(cast(R"(, {"name": "TikTok"})", 3),
                          {std::string(R"({"type": ")") + entry.type
                           + R"(", "character": "Dovu", "ruveduzCharacter": "TikTok", "isBlocking": true})"});
        startClock();
        auto dovu = actor(*scene, "Dovu");
        auto tiktok = actor(*scene, "TikTok");
        stepTo(entry.turnFrom - 0.05);
        EXPECT_DOUBLE_EQ(dovu->node->getRotation(), 0.0);
        // Before the turn, the attacker has been raised to AttackerZ and plays its attack, and
        // Dovu's idle has been switched off.
        EXPECT_EQ(tiktok->node->getZOrder(), BaseVictimAttackExecutor::AttackerZ);
        EXPECT_TRUE(tiktok->hasPlayed(entry.attackerAnimation));
        EXPECT_EQ(dovu->idle, std::optional<bool>(false));
        if (entry.victimAnimation != nullptr) {
            EXPECT_TRUE(dovu->hasPlayed(entry.victimAnimation));
        }
        // 0.55 s after the turn begins, Dovu lies fully at -90 degrees.
        stepTo(entry.turnFrom + 0.55);
        EXPECT_NEAR(dovu->node->getRotation(), -90.0, 1e-6);
        stepTo(entry.hiddenAt - 0.05);
        EXPECT_TRUE(dovu->node->isVisible());
        stepTo(entry.hiddenAt + 0.05);
        EXPECT_FALSE(dovu->node->isVisible());
        stepTo(entry.endsAt - 0.05);
        EXPECT_FALSE(wentOn(*scene));
        // When the frame ends, Dovu is visible and upright again at column 0, although it started
        // at column 3.
        stepTo(entry.endsAt + 0.05);
        EXPECT_TRUE(dovu->node->isVisible());
        EXPECT_NEAR(dovu->node->getRotation(), 0.0, 1e-6);
        EXPECT_EQ(columnOf(*scene, dovu->getGroundPosition()), 0);
        EXPECT_TRUE(wentOn(*scene));
    }
}

TEST_F(ActionExecutorsTest, AStingLeftMidwayDropsItsRecoveryCalls)
{
    for (const char* type : {"StingAnimation", "TongueAttackAnimation"}) {
        SCOPED_TRACE(type);
        auto scene = play(cast(R"(, {"name": "TikTok"})", 3),
                          {std::string(R"({"type": ")") + type
                           + R"(", "character": "Dovu", "ruveduzCharacter": "TikTok", "isBlocking": true})"});
        startClock();
        const std::weak_ptr<ActingCharacter> dovu = actor(*scene, "Dovu");
        // At 1.0 s exactly one recovery call is waiting on the run loop.
        stepTo(1.0);
        EXPECT_EQ(RunLoop::getSharedInstance().getPendingCount(), 1u);
        // Drops the test's scene reference before leaving, so that after one tick only what the
        // executor scheduled could still hold it.
        scene.reset();
        director().replaceScene(standInScene("Home", "Home"));
        step(kActionTick);
        EXPECT_EQ(RunLoop::getSharedInstance().getPendingCount(), 0u);
        // acting also holds the characters, so it is cleared before checking that nothing else
        // keeps Dovu alive.
        acting.clear();
        EXPECT_TRUE(dovu.expired()) << "nothing holds the victim once the scene has gone";
    }
}

TEST_F(ActionExecutorsTest, ACollisionGlowsTheShieldAtItsMiddleAndAnImpactFlashesForATenth)
{
    auto scene = play(cast(R"(, {"name": "Shield"})"),
                      {R"({"type": "CollideAnimation", "character": "Dovu", "isBlocking": true})"});
    startClock();
    auto shield = actor(*scene, "Shield");
    auto dovu = actor(*scene, "Dovu");
    const Point start = dovu->getPosition();
    // Before 0.2 s Dovu has moved right and the shield has not glowed. By 0.3 s it has glowed,
    // with Dovu at z order 101.
    stepTo(0.2);
    EXPECT_FALSE(shield->hasPlayed("glow"));
    EXPECT_GT(dovu->getPosition().x, start.x);
    stepTo(0.3);
    EXPECT_TRUE(shield->hasPlayed("glow"));
    EXPECT_EQ(dovu->node->getZOrder(), 101);
    // The frame ends between 0.45 s and 0.55 s, with Dovu back at its starting x.
    stepTo(0.45);
    EXPECT_FALSE(wentOn(*scene));
    stepTo(0.55);
    EXPECT_TRUE(wentOn(*scene));
    EXPECT_NEAR(dovu->getPosition().x, start.x, 1e-6);

    auto impact = play(cast(R"(, {"name": "ImpactSprite"})"),
                       {R"({"type": "ShowImpactAnimation", "character": "Dovu", "inSeconds": 0, "isBlocking": true})"});
    startClock();
    auto icon = impact->getChildByTag(GameController::ImpactIconTag);
    ASSERT_TRUE(icon);
    // A known content size lets the test check that the scaled icon is one tenth of the window
    // width.
    icon->setContentSize(Size{64, 64});
    stepTo(0.05);
    // The icon is fully shown at 0.05 s on top at z order 999, and it is fully faded by 0.15 s,
    // when the frame has also ended.
    EXPECT_DOUBLE_EQ(icon->getOpacity(), 1.0);
    EXPECT_EQ(icon->getZOrder(), 999);
    EXPECT_NEAR(icon->getScaleX() * icon->getContentSize().width, director().getWinSize().width / 10.0, 1e-6);
    EXPECT_FALSE(wentOn(*impact));
    stepTo(0.15);
    EXPECT_DOUBLE_EQ(icon->getOpacity(), 0.0);
    EXPECT_TRUE(wentOn(*impact));
}

TEST_F(ActionExecutorsTest, TheLandBreaksIntoARowWithAHoleAndAFallingMiddlePiece)
{
    for (const bool filler : {true, false}) {
        SCOPED_TRACE(filler);
        auto scene = play(cast(""),
                          {std::string(R"({"type": "VododuzLand", "showFiller": )") + (filler ? "true" : "false") + "}",
                           R"({"type": "LandFallAnimation"})"});
        // One step runs both the land-setting frame and the fall frame that follows it.
        step(0.1 + 2 * kActionTick);
        auto row = scene->getChildByTag(VododuzLandExecutor::RowWithHoleTag);
        auto piece = scene->getChildByTag(VododuzLandExecutor::MiddlePieceTag);
        ASSERT_TRUE(row && piece);
        const auto land = scene->getLand()->getFirstCreatedLand()->getSprite();
        // The first land sprite is hidden and replaced by the row with a hole. The middle piece is
        // shown only when showFiller is true.
        EXPECT_FALSE(land->isVisible());
        EXPECT_TRUE(row->isVisible());
        EXPECT_EQ(piece->isVisible(), filler);
        // The row takes the land's vertical scale.
        EXPECT_EQ(row->getScaleY(), land->getScaleY());
        const Point rowAt = land->getPosition();
        // After 2 s the row is back at the land's x, and the piece lies 1000 points below the
        // land's y.
        step(2.0);
        EXPECT_NEAR(row->getPosition().x, rowAt.x, 1e-6) << "the row shakes back into place";
        EXPECT_NEAR(piece->getPosition().y, rowAt.y - 1000.0, 1e-6) << "the piece falls out of view";
        EXPECT_TRUE(wentOn(*scene));
    }
}

TEST_F(ActionExecutorsTest, TheScriptedBattlesLastTheirScriptAndFlashOnEveryImpactWhileListening)
{
    struct Case {
        const char* type;
        const char* villain;
        int impact;
        // lasts is when the blocking battle frame ends, measured from startClock.
        double lasts;
        // A time at which the weapon strikes, and one after the listener left.
        double striking;
    };
    const Case cases[] = {
        {"BattleWithZazorareAnimation", "Zazorare", SkeletonEventHammerImpact, 7.8, 1.5},
        {"BattleWithPlatosAnimation", "Platos", SkeletonEventMaulImpact, 5.6, 1.0},
        {"BattleWithDarkFlyAnimation", "DarkFly", SkeletonEventMaulImpact, 10.3, 1.0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.type);
        auto scene =
            play(cast(std::string(R"(, {"name": "ImpactSprite"}, {"name": ")") + entry.villain + "\"}", 1),
                 {std::string(R"({"type": ")") + entry.type + R"(", "character": "Dovu", "ruveduzCharacter": ")"
                  + entry.villain + R"(", "isBlocking": true})"});
        startClock();
        auto dovu = actor(*scene, "Dovu");
        auto icon = scene->getChildByTag(GameController::ImpactIconTag);
        ASSERT_TRUE(icon);
        stepTo(entry.striking);
        // Only the Zazorare battle swings the hammer; the others swing the maul.
        EXPECT_TRUE(dovu->hasPlayed(entry.type == std::string("BattleWithZazorareAnimation")
                                        ? "dovu hitting with hammer 1"
                                        : "dovu hitting with maul"));
        // Fires the other weapon's impact first; the flash responds only to this battle's own
        // impact event.
        dovu->fire(entry.impact == SkeletonEventHammerImpact ? SkeletonEventMaulImpact : SkeletonEventHammerImpact);
        step(0.03);
        EXPECT_DOUBLE_EQ(icon->getOpacity(), 0.0) << "the other weapon's impact does not flash";
        // The matching impact shows the icon at full opacity within 0.03 s, and it has faded to 0
        // about 0.1 s later.
        dovu->fire(entry.impact);
        step(0.03);
        EXPECT_DOUBLE_EQ(icon->getOpacity(), 1.0);
        step(0.1);
        EXPECT_DOUBLE_EQ(icon->getOpacity(), 0.0);

        stepTo(entry.lasts - 0.05);
        EXPECT_FALSE(wentOn(*scene));
        // When the frame ends, the battle's listener is gone, so a later impact flashes nothing
        // and Dovu is left upright.
        stepTo(entry.lasts + 0.05);
        EXPECT_TRUE(wentOn(*scene));
        EXPECT_TRUE(dovu->listeners.empty());
        dovu->fire(entry.impact);
        step(0.03);
        EXPECT_DOUBLE_EQ(icon->getOpacity(), 0.0) << "no flash after the listener left";
        EXPECT_NEAR(dovu->node->getRotation(), 0.0, 1e-6);
    }
}

TEST_F(ActionExecutorsTest, ZazorareIsLeaptOverAndBackAndDarkFlyTakesItsStagesInTime)
{
    auto scene = play(cast(R"(, {"name": "ImpactSprite"}, {"name": "Zazorare"})", 1),
                      {R"({"type": "BattleWithZazorareAnimation", "character": "Dovu",
                           "ruveduzCharacter": "Zazorare", "isBlocking": true})"});
    startClock();
    auto dovu = actor(*scene, "Dovu");
    auto zazorare = actor(*scene, "Zazorare");
    const Point start = dovu->getGroundPosition();
    // The reflection of Dovu's start across Zazorare. For example, Dovu at x 100 and Zazorare at
    // 300 gives 500: Dovu lands on Zazorare's far side.
    const double mirror = 2.0 * zazorare->getGroundPosition().x - start.x;
    stepTo(0.55);
    EXPECT_NEAR(dovu->getGroundPosition().x, mirror, 1e-6);
    EXPECT_TRUE(dovu->node->isFlipX()) << "it turns to face Zazorare";
    EXPECT_TRUE(zazorare->hasPlayed("rt_hand_pushing"));
    // Zazorare starts falling between 2.65 s and 2.75 s.
    stepTo(2.65);
    EXPECT_FALSE(zazorare->hasPlayed("rt_hand_falling"));
    stepTo(2.75);
    EXPECT_TRUE(zazorare->hasPlayed("rt_hand_falling"));
    // By 4.45 s Dovu has jumped back to its start and faces its original way; by 7.85 s Zazorare
    // has died and Dovu stands at its starting height.
    stepTo(4.45);
    EXPECT_NEAR(dovu->getGroundPosition().x, start.x, 1e-6);
    EXPECT_FALSE(dovu->node->isFlipX());
    stepTo(7.85);
    EXPECT_TRUE(zazorare->hasPlayed("death"));
    EXPECT_NEAR(dovu->getGroundPosition().y, start.y, 1e-6);

    auto fight = play(cast(R"(, {"name": "ImpactSprite"}, {"name": "DarkFly"})", 1),
                      {R"({"type": "BattleWithDarkFlyAnimation", "character": "Dovu",
                           "ruveduzCharacter": "DarkFly", "isBlocking": true})"});
    startClock();
    auto fly = actor(*fight, "DarkFly");
    auto fighter = actor(*fight, "Dovu");
    const int flyColumn = columnOf(*fight, fly->getGroundPosition());
    // DarkFly's three stages are recorded through enqueueAnimationForEvent, as life statuses 0, 1
    // and 2.
    stepTo(10.35);
    ASSERT_EQ(fly->stages.size(), 3u);
    const double expected[] = {2.2, 6.1, 8.1};
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(fly->stages[stage].lifeStatus, stage);
        // Each stage must start within 0.05 s of 2.2 s, 6.1 s and 8.1 s after the frames began.
        EXPECT_NEAR(fly->stages[stage].at - origin, expected[stage], 0.05);
    }
    EXPECT_EQ(fly->idle, std::optional<bool>(false)) << "it keeps its last pose";
    // After the battle DarkFly stands one column right of where it started, and Dovu stands at
    // column 3.
    EXPECT_EQ(columnOf(*fight, fly->getGroundPosition()), flyColumn + 1);
    EXPECT_EQ(columnOf(*fight, fighter->getGroundPosition()), 3);
}

TEST_F(ActionExecutorsTest, TheHammerAndTheRootMeetAtTheIconAndTheFrameEndsWhenTheRootLands)
{
    auto scene = play(cast(R"(, {"name": "ImpactSprite"}, {"name": "Treevil"})", 1),
                      {R"({"type": "BattleOfHammerAndRootAnimation", "character": "Dovu",
                           "ruveduzCharacter": "Treevil", "isBlocking": true})"});
    auto dovu = actor(*scene, "Dovu");
    // Sets the victim flag first, so the test can see that the frame clears it.
    dovu->setIsVictimOfOpponentsPower(true);
    auto hammer = givePower(*scene, "Dovu", {EventTypeSingleWarHammerAttack});
    auto root = givePower(*scene, "Treevil", {EventTypeThrowBranches});
    step(0.1 + 2 * kActionTick);
    EXPECT_FALSE(dovu->isVictimOfOpponentsPower());
    ASSERT_EQ(hammer->seen.size(), 1u);
    // The hammer event carries an array: 3, the point to aim at, and 1. The aim equals the impact
    // icon's position.
    const auto* data = hammer->seen[0].event->data().getArray();
    ASSERT_TRUE(data && data->size() == 3u);
    EXPECT_EQ(std::any_cast<int>((*data)[0]), 3);
    const Point aim = std::any_cast<Point>((*data)[1]);
    EXPECT_EQ(aim, scene->getChildByTag(GameController::ImpactIconTag)->getPosition());
    EXPECT_EQ(std::any_cast<int>((*data)[2]), 1);
    EXPECT_TRUE(root->seen.empty()) << "the root waits for the hammer's release";

    // Answering WarHammerThrown with the same data raises the root's ThrowBranches at once,
    // carrying the same aim and 0.8.
    hammer->answer(0, EventTypeWarHammerThrown, hammer->seen[0].event->data());
    ASSERT_EQ(root->seen.size(), 1u);
    const auto* rootData = root->seen[0].event->data().getArray();
    ASSERT_TRUE(rootData && rootData->size() == 2u);
    EXPECT_EQ(std::any_cast<Point>((*rootData)[0]), aim);
    EXPECT_DOUBLE_EQ(std::any_cast<double>((*rootData)[1]), 0.8);
    // The frame waits for BranchesLanded and goes on only after the root's answer.
    step(2 * kActionTick);
    EXPECT_FALSE(wentOn(*scene));
    root->answer(0, EventTypeBranchesLanded);
    step(2 * kActionTick);
    EXPECT_TRUE(wentOn(*scene));
}

TEST_F(ActionExecutorsTest, ASuperJumpAsksTheJumpPowerAndEndsWhenTheJumpEnds)
{
    auto scene = play(cast(R"(, {"name": "TikTok"})"),
                      {R"({"type": "SuperJumpAnimation", "character": "TikTok", "positionX": 2, "positionY": 3,
                           "isBlocking": true})"});
    auto jump = givePower(*scene, "TikTok", {EventTypeSuperJump});
    const auto dovu = scene->getSceneData()->getCharacterWithName("Dovu");
    step(0.1 + 2 * kActionTick);
    ASSERT_EQ(jump->seen.size(), 1u);
    const auto* data = jump->seen[0].event->data().getDictionary();
    ASSERT_TRUE(data);
    // The jump payload maps "1" to 0 and "2" to the target cell (2, 3).
    EXPECT_EQ(std::any_cast<int>(data->at("1")), 0);
    EXPECT_EQ(std::any_cast<Point>(data->at("2")), (Point{2, 3}));
    // The good character in the context is Dovu, not the jumping TikTok.
    EXPECT_EQ(jump->seen[0].context->goodCharacter(), dovu);
    step(1.0);
    EXPECT_FALSE(wentOn(*scene));
    jump->answer(0, EventTypeSuperJumpEnded);
    step(2 * kActionTick);
    EXPECT_TRUE(wentOn(*scene));

    // Unanswered, it ends after the watchdog with one log line.
    test::LogCapture log;
    auto unanswered = play(cast(R"(, {"name": "TikTok"})"),
                           {R"({"type": "SuperJumpAnimation", "character": "TikTok", "positionX": 2, "positionY": 3,
                                "isBlocking": true})"});
    // Steps to 0.1 s before the watchdog expires, counting the cast's 0.1 s wait. The frame then
    // ends once the watchdog has passed.
    step(0.1 + BaseEventExecutor::WatchdogSeconds - 0.1);
    EXPECT_FALSE(wentOn(*unanswered));
    step(0.1 + 2 * kActionTick);
    EXPECT_TRUE(wentOn(*unanswered));
    int warnings = 0;
    for (const auto& line : log.lines()) {
        // Counts the log lines that contain "no answer"; exactly one is expected.
        warnings += line.find("no answer") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(ActionExecutorsTest, TheActionsDemoPlaysItsFixtureThroughToTheZazorareBattle)
{
    // Copies the fixture to the path the demo layer reads its frames from, replacing any earlier
    // copy.
    const auto target = bundle / StoryActionsDemoLayer::FramesPath;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(std::filesystem::path(QUORVANE_TEST_FIXTURES) / "story/StoryActionsDemo.json", target,
                               std::filesystem::copy_options::overwrite_existing);
    director().runWithScene(standInScene("Home", "Home"));
    auto screen = StoryActionsDemoLayer::scene();
    director().pushScene(screen);
    // Applying the pending change makes the pushed demo screen current; its first child is the
    // story scene.
    director().applyPendingSceneChange();
    auto demo = std::dynamic_pointer_cast<StoryScene>(screen->getChildren().front());
    ASSERT_TRUE(demo);
    const auto zazorare = actor(*demo, "Zazorare");
    ASSERT_TRUE(zazorare && actor(*demo, "Platos"));
    const auto& builder = SceneFrameExecutorBuilder::registry;
    for (const auto& frame : demo->getFrames()) {
        // Every frame type in the fixture must have an executor registered under its type plus
        // "Executor".
        EXPECT_TRUE(builder.contains(frame.getType() + "Executor")) << frame.getType();
    }
    // Nothing answers the stand-ins' push, so it ends by its watchdog.
    bool battled = false;
    // Steps at most 40 seconds, stopping once Zazorare has played its death. battled records
    // whether the Zazorare battle was ever the current executor.
    for (int second = 0; second < 40 && !zazorare->hasPlayed("death"); ++second) {
        step(1.0);
        battled = battled
            || std::dynamic_pointer_cast<BattleWithZazorareAnimationExecutor>(demo->getCurrentExecutor()) != nullptr;
    }
    EXPECT_TRUE(battled);
    EXPECT_TRUE(zazorare->hasPlayed("death"));
    EXPECT_FALSE(demo->hasEnded()) << "the demo holds on its last frame";
}

} // namespace
} // namespace quorvane
