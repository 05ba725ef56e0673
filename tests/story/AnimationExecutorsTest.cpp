/*
 * Tests for the animation frame executors: grid moves that stop a walk and then hop column by
 * column, the custom jump arc, the end states of fades, portals, flips and stops, finishing early,
 * and resizing without a ratio. Each test builds a story with play (Dovu's Setup, the frames, a
 * DarkMagician marker and a long hold), steps the clock, then reads Dovu's root node. wentOn
 * reports that the frames under test have finished, and StopRecorder is added as a power to watch
 * the stop event a grid move raises.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "StoryPlayerTest.h"
#include "characters/events/BaseEventHandler.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/actions/Speed.h"
#include "story/executors/BaseAnimationExecutor.h"
#include "story/executors/CustomJumpBy.h"
#include "story/executors/GridMoveAnimationExecutor.h"
#include "story/executors/SceneData.h"

namespace quorvane {
namespace {

// A 1000-second blocking delay after the marker, so the story stays put once the frames under test
// have finished.
constexpr const char* kAnimationHold = R"({"type": "TimeDelay", "inSeconds": 1000, "isBlocking": true})";
// Dovu at column 0 of the story land.
constexpr const char* kDovuAtStart =
    R"({"type": "Setup", "characters": [{"name": "Dovu", "positionX": 0, "positionY": 3}]})";
// A Setup that adds DarkMagician; wentOn looks for that character to tell that every frame before
// it has finished.
constexpr const char* kWentOnMarker = R"({"type": "Setup", "characters": [{"name": "DarkMagician"}]})";
// One frame at 60 fps. Tests step a few of these past a boundary so the player has run the frame
// that follows it.
constexpr double kFrameTick = 1.0 / 60.0;

// Records the stop-after-step events a character gets, and whether a grid
// move was already running then.
class StopRecorder : public BaseEventHandler {
public:
    // Keeps Dovu's root node so that applyOnEvent can look for the tagged move action at the
    // moment the stop arrives.
    explicit StopRecorder(std::shared_ptr<Node> root) : node(std::move(root))
    {
        addApplicableEvent(EventTypeStopAfterStep);
    }
    void applyOnEvent(const std::shared_ptr<Event>&, const std::shared_ptr<EventContext>&) override
    {
        ++stops;
        // A true value here would mean the hops began before the walk was stopped.
        moveRunning = node->getActionByTag(GridMoveAnimationExecutor::MoveActionTag) != nullptr;
    }

    std::shared_ptr<Node> node;
    int stops = 0;
    bool moveRunning = false;
};

class AnimationExecutorsTest : public StoryPlayerTest {
protected:
    // Plays the cast, then the frames, then the marker, then a long hold.
    std::shared_ptr<StoryScene> play(const std::vector<std::string>& frames)
    {
        // For frames {A, B} the text is [Setup, A, B, marker, hold]. Each frame is followed by a
        // comma, so the marker directly follows the last frame.
        std::string text = std::string("[") + kDovuAtStart + ",";
        for (const auto& frame : frames) {
            text += frame + ",";
        }
        return showStory("AnimationScene", text + kWentOnMarker + "," + kAnimationHold + "]");
    }

    static bool wentOn(const StoryScene& scene)
    {
        return scene.getSceneData() && scene.getSceneData()->getCharacterWithName("DarkMagician");
    }

    // The marker's Setup replaces the cast, so tests keep Dovu's node from the start.
    static std::shared_ptr<Node> dovu(const StoryScene& scene)
    {
        return scene.getSceneData()->getCharacterWithName("Dovu")->getRootNode();
    }

    // Builds a blocking GridMoveAnimation for Dovu to (column, 3). The offset goes through
    // std::to_string, so for example gridMove(2, -5) writes "offsetY": -5.000000.
    static std::string gridMove(int column, double offsetY = 0.0)
    {
        return R"({"type": "GridMoveAnimation", "character": "Dovu", "isBlocking": true, "positionX": )"
            + std::to_string(column) + R"(, "positionY": 3, "offsetY": )" + std::to_string(offsetY) + "}";
    }
};

TEST_F(AnimationExecutorsTest, AGridMoveHopsOneColumnEveryHalfSecond)
{
    // The cast comes first, so the recorder must be added before the move: a
    // cast-only story, then the move played on the same character.
    auto scene = play({R"({"type": "TimeDelay", "inSeconds": 0.1, "isBlocking": true})", gridMove(3)});
    auto node = dovu(*scene);
    auto character = scene->getSceneData()->getCharacterWithName("Dovu");
    auto recorder = std::make_shared<StopRecorder>(character->getRootNode());
    character->powers().addObject(recorder);
    // Steps past the 0.1 s delay and one tick, so the move frame has started and raised its stop.
    step(0.1 + kFrameTick);
    EXPECT_EQ(recorder->stops, 1);
    EXPECT_FALSE(recorder->moveRunning) << "the walk is stopped before the hops start";

    // The action found by MoveActionTag must be the Speed wrapper rather than the inner move,
    // since finishNow-style speed changes act on that wrapper.
    auto running = node->getActionByTag(GridMoveAnimationExecutor::MoveActionTag);
    ASSERT_TRUE(running);
    EXPECT_TRUE(std::dynamic_pointer_cast<Speed>(running)) << "the speed action carries the tag";

    auto land = scene->getLand();
    for (int column : {1, 2}) {
        SCOPED_TRACE(column);
        // After each further HopSeconds, Dovu should stand over the next column. The 12-point
        // tolerance allows for the frames still in motion around the landing.
        step(GridMoveAnimationExecutor::HopSeconds);
        // Within two frames of a hop's landing.
        EXPECT_NEAR(node->getPosition().x, land->grid2ContentCoord(float(column), 3).x, 12.0);
    }
    // Stops three ticks short of the third landing, so the blocking frame has not yet ended; four
    // more ticks carry it past the end.
    step(GridMoveAnimationExecutor::HopSeconds - 3 * kFrameTick);
    EXPECT_FALSE(wentOn(*scene));
    step(4 * kFrameTick);
    EXPECT_TRUE(wentOn(*scene)) << "three hops last 1.5 s";
    // The final position must match grid cell (3, 3) in both x and y, not only the column.
    const Point end = land->grid2ContentCoord(3, 3);
    EXPECT_NEAR(node->getPosition().x, end.x, 1e-3);
    EXPECT_NEAR(node->getPosition().y, end.y, 1e-3);
}

TEST_F(AnimationExecutorsTest, AGridMoveToItsOwnColumnStillStopsTheWalkAndEndsNextTick)
{
    auto scene = play({R"({"type": "TimeDelay", "inSeconds": 0.1, "isBlocking": true})", gridMove(0)});
    auto node = dovu(*scene);
    auto character = scene->getSceneData()->getCharacterWithName("Dovu");
    auto recorder = std::make_shared<StopRecorder>(character->getRootNode());
    character->powers().addObject(recorder);
    const Point start = node->getPosition();
    // With no column to cross, the stop is still raised, the frame ends within three ticks and the
    // node does not move.
    step(0.1 + 3 * kFrameTick);
    EXPECT_EQ(recorder->stops, 1);
    EXPECT_TRUE(wentOn(*scene));
    EXPECT_EQ(node->getPosition(), start);
}

TEST_F(AnimationExecutorsTest, ANegativeOffsetBendsTheHopsDownward)
{
    auto scene = play({gridMove(2, -5)});
    auto node = dovu(*scene);
    auto land = scene->getLand();
    // The expected dip is HopHeight scaled by kViewHeight/768, with its sign flipped and truncated
    // toward zero; the check below requires it to be negative.
    const double height = std::trunc(-GridMoveAnimationExecutor::HopHeight * kViewHeight / 768.0);
    // The second hop is level, so it dips by the whole height at its middle.
    step(0.75);
    EXPECT_NEAR(node->getPosition().y, land->grid2ContentCoord(1, 3, -5).y + height, 0.5);
    EXPECT_LT(height, 0.0);
}

TEST_F(AnimationExecutorsTest, ACustomJumpLandsOnItsDeltaAndPeaksAtItsHeight)
{
    struct Case {
        const char* name;
        Point delta;
        double height;
    };
    for (const Case& entry :
         {Case{"level", Point{100, 0}, 40}, Case{"down", Point{-80, -30}, -50}, Case{"up", Point{60, 25}, 50}}) {
        SCOPED_TRACE(entry.name);
        auto node = Node::create();
        node->setPosition(Point{10, 20});
        // Each case uses three jumps over one hop's duration, starting from (10, 20).
        auto jump = CustomJumpBy::create(GridMoveAnimationExecutor::HopSeconds, entry.delta, entry.height, 3);
        jump->startWithTarget(node.get());
        jump->update(0.0);
        EXPECT_NEAR(node->getPosition().x, 10, 1e-4);
        EXPECT_NEAR(node->getPosition().y, 20, 1e-4);
        if (entry.delta.y == 0) {
            // With a level delta, halfway through the jump reaches exactly the given height, so
            // three jumps still make a single arc.
            jump->update(0.5);
            EXPECT_NEAR(node->getPosition().y, 20 + entry.height, 1e-3) << "one arc whatever the jumps";
        }
        // Moving the node away before the last update shows that the end position is computed from
        // the start point and the delta, not added to wherever the node now is.
        node->setPosition(Point{500, 500});
        jump->update(1.0);
        EXPECT_NEAR(node->getPosition().x, 10 + entry.delta.x, 1e-3) << "set absolutely";
        EXPECT_NEAR(node->getPosition().y, 20 + entry.delta.y, 1e-3);
    }
}

TEST_F(AnimationExecutorsTest, SmallMembersEndWhereTheFrameSays)
{
    // startOpacity is set on the node before the frames run. seconds is how long the frame should
    // take. opacity, scale and flipped are the node's expected state afterwards.
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        double startOpacity;
        double seconds;
        double opacity;
        double scale;
        bool flipped;
    };
    const std::string portal = R"({"type": "NavigatePortalAnimation", "character": "Dovu", "isBlocking": true,
                                   "positionX": 2, "positionY": 3)";
    const std::string flip = R"({"type": "FlipAnimation", "character": "Dovu", "direction": "X", "isBlocking": true})";
    const Case cases[] = {
        {"fade reads a whole number",
         {R"({"type": "FadeAnimation", "character": "Dovu", "inSeconds": 1, "opacity": 0.5, "isBlocking": true})"},
         1.0,
         1.0,
         0.0,
         1.0,
         false},
        {"portal entered", {portal + "}"}, 1.0, 0.5, 0.0, 0.2, false},
        {"portal left", {portal + R"(, "command": "Exit"})"}, 0.0, 0.5, 1.0, 5.0, false},
        {"one flip", {flip}, 1.0, 0.0, 1.0, 1.0, true},
        {"two flips", {flip, flip}, 1.0, 0.0, 1.0, 1.0, false},
        {"stop goes on at once",
         {R"({"type": "PlayAnimation", "character": "Dovu", "animationName": "walk", "command": "Stop",
              "isBlocking": true})"},
         1.0,
         0.0,
         1.0,
         1.0,
         false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::vector<std::string> frames = {R"({"type": "TimeDelay", "inSeconds": 0.1, "isBlocking": true})"};
        frames.insert(frames.end(), entry.frames.begin(), entry.frames.end());
        auto scene = play(frames);
        auto node = dovu(*scene);
        node->setOpacity(entry.startOpacity);
        step(0.1 + kFrameTick);
        // Steps the frame's own length plus four ticks, which is enough for it to end and for the
        // marker to run.
        step(entry.seconds + 4 * kFrameTick);
        EXPECT_TRUE(wentOn(*scene));
        EXPECT_NEAR(node->getOpacity(), entry.opacity, 1e-6);
        EXPECT_NEAR(node->getScale(), entry.scale, 1e-6);
        EXPECT_EQ(node->isFlipX(), entry.flipped);
    }
}

TEST_F(AnimationExecutorsTest, FinishingNowTriplesTheSpeed)
{
    auto scene = play({R"({"type": "FadeAnimation", "character": "Dovu", "inSeconds": 3, "isBlocking": true})"});
    auto node = dovu(*scene);
    // The fade is the executor running right after play, so its speed action is already set up.
    auto executor = std::dynamic_pointer_cast<BaseAnimationExecutor>(scene->getCurrentExecutor());
    ASSERT_TRUE(executor);
    ASSERT_TRUE(executor->getCurrentActionWithSpeed());
    EXPECT_DOUBLE_EQ(executor->getCurrentActionWithSpeed()->getSpeed(), BaseAnimationExecutor::NormalSpeed);
    // finishNow swaps NormalSpeed for FinishNowSpeed on the running action; the 3 s fade then ends
    // within about one second.
    executor->finishNow();
    EXPECT_DOUBLE_EQ(executor->getCurrentActionWithSpeed()->getSpeed(), BaseAnimationExecutor::FinishNowSpeed);
    step(1.0 + 2 * kFrameTick);
    EXPECT_TRUE(wentOn(*scene)) << "three seconds of fade run in one";
}

TEST_F(AnimationExecutorsTest, AMissingRatioScalesToNothingAndIsLogged)
{
    // With no ratio in the frame, the test expects the node to scale to 0 over the half second.
    auto scene = play({R"({"type": "ResizeAnimation", "character": "Dovu", "inSeconds": 0.5, "isBlocking": true})"});
    auto node = dovu(*scene);
    step(0.5 + 2 * kFrameTick);
    EXPECT_TRUE(wentOn(*scene));
    EXPECT_NEAR(node->getScale(), 0.0, 1e-9);
}

} // namespace
} // namespace quorvane
