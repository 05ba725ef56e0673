// The scene stack and the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/actions/MoveBy.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

class DirectorTest : public EngineTest {
protected:
    // Logs enter, exit and clean-up by scene name into the fixture's vectors, and can run a hook
    // at the end of its entry. Its pointers must be set before it enters; scene() sets them.
    struct LoggedScene : SceneNode {
        std::vector<std::string>* log = nullptr;
        std::vector<std::string>* finished = nullptr;
        std::function<void()> duringEntry;
        void onEnter() override
        {
            SceneNode::onEnter();
            log->push_back("enter " + getName());
            if (duringEntry) {
                duringEntry();
            }
        }
        void onEnterTransitionDidFinish() override
        {
            SceneNode::onEnterTransitionDidFinish();
            finished->push_back(getName());
        }
        void onExit() override
        {
            SceneNode::onExit();
            log->push_back("exit " + getName());
        }
        void cleanup() override
        {
            SceneNode::cleanup();
            log->push_back("cleanup " + getName());
        }
    };

    std::shared_ptr<LoggedScene> scene(const std::string& name)
    {
        auto s = std::make_shared<LoggedScene>();
        s->setName(name);
        s->log = &log;
        s->finished = &finished;
        return s;
    }

    std::vector<std::string> log;
    std::vector<std::string> finished;
};

// A scene that ends inside its own entry, as a story with nothing to play
// does: whether it was the only scene or covered another, the game goes on
// to the scene it asked for and the leaving scene never finishes entering.
TEST_F(DirectorTest, ASceneThatLeavesDuringItsEntryHandsOverSafely)
{
    // Each round calls end() first so the director starts empty, then runs the story either alone
    // or pushed over home.
    for (const bool alone : {true, false}) {
        SCOPED_TRACE(alone ? "the only scene" : "over home");
        director().end();
        log.clear();
        finished.clear();
        auto story = scene("story");
        story->duringEntry = [this] {
            director().popScene();
            director().pushScene(scene("next"));
        };
        if (alone) {
            director().runWithScene(story);
        } else {
            director().runWithScene(scene("home"));
            director().pushScene(story);
        }
        step(kFrame);
        step(kFrame);
        ASSERT_TRUE(director().getRunningScene());
        EXPECT_EQ(director().getRunningScene()->getName(), "next");
        // The story was cleaned up exactly once and never got its finished-entering call, while
        // next got one. Alone, the stack holds only next; over home, it holds home and next.
        EXPECT_EQ(std::count(finished.begin(), finished.end(), "story"), 0);
        EXPECT_EQ(std::count(finished.begin(), finished.end(), "next"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "cleanup story"), 1);
        EXPECT_EQ(director().getSceneStackDepth(), alone ? 1u : 2u);
    }
}

TEST_F(DirectorTest, WinSizeFollowsTheDeviceInLandscape)
{
    // The default profile gives a 1024 × 768 view. The phone profile's 1136 × 640 points are drawn
    // at twice as many pixels on each axis.
    EXPECT_EQ(director().getWinSize(), (Size{1024, 768}));
    DeviceProfile::setCurrent(DeviceProfile::phone());
    EXPECT_EQ(director().getWinSize(), (Size{1136, 640}));
    EXPECT_EQ(director().getWinSizeInPixels(), (Size{2272, 1280}));
    // Both conversions flip y against the view height of 640, so y = 0 becomes 640 − 0 = 640.
    EXPECT_EQ(director().convertToGL(Point{10, 0}), (Point{10, 640}));
    EXPECT_EQ(director().convertToUI(Point{10, 0}), (Point{10, 640}));
}

TEST_F(DirectorTest, PushedScenesCoverAndPoppedScenesAreCleanedUp)
{
    auto home = scene("home");
    auto board = scene("board");
    director().runWithScene(home);
    director().pushScene(board);
    // pushScene only queues the change; the running scene switches on the next frame.
    EXPECT_EQ(director().getRunningScene(), home); // the change waits for the frame
    step(kFrame);
    EXPECT_EQ(director().getRunningScene(), board);
    director().popScene();
    step(kFrame);
    EXPECT_EQ(director().getRunningScene(), home);
    // When covered, home exits without clean-up and enters again on the pop. The popped board both
    // exits and is cleaned up.
    EXPECT_EQ(log,
              (std::vector<std::string>{"enter home", "exit home", "enter board", "exit board", "cleanup board",
                                        "enter home"}));
}

TEST_F(DirectorTest, ACoveredSceneKeepsItsActionsPausedUntilItComesBack)
{
    auto home = scene("home");
    auto mover = Node::create();
    home->addChild(mover);
    director().runWithScene(home);
    mover->runAction(MoveBy::create(1.0, Point{100, 0}));
    step(0.5);
    director().pushScene(scene("gate"));
    step(1.0);
    // The push took effect during the next frame, which still advanced the move by one frame (100
    // × kFrame points). After that, the covered scene's action stands still.
    EXPECT_NEAR(mover->getPosition().x, 50.0 + 100.0 * kFrame, 1e-9); // the frame that switched still ran it
    director().popScene();
    // Back on top, the move resumes, and its remaining time takes it to 100.
    step(1.0);
    EXPECT_NEAR(mover->getPosition().x, 100.0, 1e-9);
}

TEST_F(DirectorTest, PopAndPushInOneTurnGoesStraightToTheNewScene)
{
    director().runWithScene(scene("home"));
    director().pushScene(scene("story"));
    step(kFrame);
    log.clear();
    director().popScene();
    director().pushScene(scene("board"));
    step(kFrame);
    EXPECT_EQ(director().getRunningScene()->getName(), "board");
    EXPECT_EQ(director().getSceneStackDepth(), 2u);
    // Home is never entered between the pop and the push.
    EXPECT_EQ(log, (std::vector<std::string>{"exit story", "cleanup story", "enter board"}));
}

TEST_F(DirectorTest, ReplaceAndPopToRoot)
{
    director().runWithScene(scene("home"));
    director().pushScene(scene("map"));
    director().pushScene(scene("story"));
    step(kFrame);
    director().replaceScene(scene("result"));
    step(kFrame);
    EXPECT_EQ(director().getRunningScene()->getName(), "result");
    // Replacing swaps only the top scene, so the depth stays at three.
    EXPECT_EQ(director().getSceneStackDepth(), 3u);
    log.clear();
    director().popToRootScene();
    step(kFrame);
    EXPECT_EQ(director().getRunningScene()->getName(), "home");
    EXPECT_EQ(director().getSceneStackDepth(), 1u);
    // Map had already exited when story covered it, so it is only cleaned up. Result, the running
    // scene, exits and is cleaned up before home enters.
    EXPECT_EQ(log, (std::vector<std::string>{"cleanup map", "exit result", "cleanup result", "enter home"}));
}

} // namespace
} // namespace quorvane
