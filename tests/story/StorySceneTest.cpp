/*
 * Tests how StoryScene plays its frames, using two fake executor types whose instances all write
 * into one shared event log. An observer collects every raised event. Frames name a type such as
 * Fake, which the scene resolves to the builder registered as FakeExecutor. Each test plays frames
 * through showStory, then ends executors by hand, taps, pauses and advances the manual clock. It
 * then checks the log's order, whether the scene has ended and whether the replay prompt became
 * the running screen.
 */
#include "story/StoryScene.h"

#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "StoryPlayerTest.h"
#include "platform/engine/Director.h"
#include "platform/engine/RunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "story/PromptForReplayingStory.h"
#include "story/executors/BaseExecutor.h"
#include "story/executors/SceneData.h"

namespace quorvane {
namespace {

// An executor that writes what happens to it into a shared log, named by
// its frame's "id"; its end is reported when the test says.
class FakeExecutor : public BaseExecutor {
public:
    // log refers to the fixture's events; executors is declared after events, so the executors are
    // destroyed first.
    FakeExecutor(std::vector<std::string>& events, bool reports) : log(events), reports(reports) {}

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override
    {
        BaseExecutor::executeFor(scene, frameData, std::move(sceneData));
        const json::value* id = frameData.find("id");
        // A frame without an id logs as "?", so lookups by name only find executors whose frame
        // gave one.
        name = id ? id->get_text() : "?";
        log.push_back("start " + name);
        return getSceneData();
    }
    void onBeforeEndExecution() override
    {
        log.push_back("end " + name);
        BaseExecutor::onBeforeEndExecution();
    }
    void onGesture(int gesture) override { log.push_back("tap " + name + " " + std::to_string(gesture)); }
    // When false, the scene does not hold on this frame even if it is blocking: Silent B in the
    // second test ends at once.
    bool reportsEnd() const override { return reports; }
    // Reported through the base class; only the report of the current frame's executor moves the
    // scene on.
    void end() { reportEnd(); }

    std::string name;

private:
    std::vector<std::string>& log;
    bool reports;
};

class StorySceneTest : public StoryPlayerTest {
protected:
    static constexpr const char* kSceneName = "TestStoryScene";

    void SetUp() override
    {
        StoryPlayerTest::SetUp();
        auto& builder = SceneFrameExecutorBuilder::registry;
        // Registered with the Executor suffix; frames name the types Fake and Silent.
        builder.add("FakeExecutor", [this] { return remember(true); });
        builder.add("SilentExecutor", [this] { return remember(false); });
        NotificationCenter::defaultCenter().addObserver(
            StoryScene::RaiseEventNotification, [this](const Notification& notification) {
                // A notification without an object is kept as an empty one, so raised counts every
                // notification posted.
                raised.push_back(notification.object.value_or(NotificationObject{}));
            });
    }

    void TearDown() override
    {
        SceneFrameExecutorBuilder::registry.remove("FakeExecutor");
        SceneFrameExecutorBuilder::registry.remove("SilentExecutor");
        StoryPlayerTest::TearDown();
    }

    std::shared_ptr<FakeExecutor> remember(bool reports)
    {
        // Every built executor is kept, so executor can still find it after the scene has let it
        // go.
        auto executor = std::make_shared<FakeExecutor>(events, reports);
        executors.push_back(executor);
        return executor;
    }

    std::shared_ptr<StoryScene> play(const std::string& frames) { return showStory(kSceneName, frames); }

    // Returns the first executor whose frame id matches. Ids are set only once executeFor runs,
    // and a miss throws, failing the test.
    FakeExecutor& executor(const std::string& name)
    {
        for (auto& made : executors) {
            if (made->name == name) {
                return *made;
            }
        }
        throw std::runtime_error("no executor " + name);
    }

    bool promptShows()
    {
        // Applies any queued scene change first, since the switch to the prompt only takes effect
        // then.
        director().applyPendingSceneChange();
        const auto running = director().getRunningScene();
        return running && running->getChildrenCount() > 0
            && std::dynamic_pointer_cast<PromptForReplayingStory>(running->getChildren().front()) != nullptr;
    }

    std::vector<std::string> events;
    std::vector<std::shared_ptr<FakeExecutor>> executors;
    std::vector<NotificationObject> raised;
};

using Events = std::vector<std::string>;

TEST_F(StorySceneTest, BlockingFramesWaitForTheirOwnExecutorsReport)
{
    auto scene = play(R"([{"type": "Fake", "id": "A"}, {"type": "Fake", "id": "B", "isBlocking": true},
                          {"type": "Fake", "id": "C"}, {"type": "Fake", "id": "D", "isBlocking": true}])");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->getTag(), StoryScene::StorySceneTag);
    EXPECT_EQ(scene->getName(), kSceneName);
    // Non-blocking A starts and ends inside the entry; B blocks, so C and D have not started.
    EXPECT_EQ(events, (Events{"start A", "end A", "start B"}));
    EXPECT_TRUE(scene->isBlocked());

    executor("A").end();
    // A direct report naming A, which is no longer current, changes nothing.
    scene->endCurrentFrameAndContinue(FrameData{}, nullptr, &executor("A"));
    EXPECT_EQ(events.size(), 3u) << "a stale report is ignored";

    executor("B").end();
    // B's report ends B, runs the non-blocking C through and stops at the blocking D.
    EXPECT_EQ(events, (Events{"start A", "end A", "start B", "end B", "start C", "end C", "start D"}));
    EXPECT_FALSE(scene->hasEnded());

    executor("D").end();
    EXPECT_TRUE(scene->hasEnded());
    EXPECT_TRUE(promptShows());
}

TEST_F(StorySceneTest, FramesThatCannotHoldTheSceneEndAtOnce)
{
    // Non-blocking frames, a blocking frame whose executor never reports and
    // a type no executor has: all run during the entry and the scene ends.
    auto scene = play(R"([{"type": "Setup", "characters": []}, {"type": "Fake", "id": "A"},
                          {"type": "Silent", "id": "B", "isBlocking": true},
                          {"type": "NoSuchType", "isBlocking": true},
                          {"type": "Fake", "id": "C", "isBlocking": true}])");
    const auto cast = scene->getSceneData();
    ASSERT_TRUE(cast);
    // Silent B is blocking but never reports, so it ends at once; NoSuchType leaves no entry and
    // is passed over; C is the first frame that holds.
    EXPECT_EQ(events, (Events{"start A", "end A", "start B", "end B", "start C"}));
    EXPECT_EQ(scene->getSceneData(), cast) << "the unknown frame keeps the cast";

    executor("C").end();
    EXPECT_TRUE(scene->hasEnded());

    events.clear();
    // Frames that never hold end the scene during showStory itself, and the prompt replaces it.
    play(R"([{"type": "Fake", "id": "X"}, {"type": "Fake", "id": "Y"}])");
    EXPECT_EQ(events, (Events{"start X", "end X", "start Y", "end Y"}));
    EXPECT_TRUE(promptShows());
}

TEST_F(StorySceneTest, TapsReachTheCurrentExecutorATenthOfASecondLaterUnlessAPauseIsPending)
{
    auto scene = play(R"([{"type": "Fake", "id": "A", "isBlocking": true}])");
    scene->onTap();
    // 0.09 s is short of the 0.1 s delay, so only the start is logged; 0.02 s more passes it and
    // the tap arrives with gesture 1.
    advance(0.09);
    EXPECT_EQ(events.size(), 1u);
    advance(0.02);
    EXPECT_EQ(events.back(), "tap A 1");

    // A tap on the pause button: the pause is asked for before the tap arrives.
    scene->onTap();
    // The pause asked for while the tap waits drops that tap, and taps made while paused never
    // arrive either.
    scene->onPauseClicked(nullptr);
    advance(0.5);
    EXPECT_EQ(events.back(), "tap A 1");
    EXPECT_EQ(events.size(), 2u);
    scene->onTap();
    advance(0.5);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(StorySceneTest, APauseWhileBlockedHoldsTheNextFrameUntilResume)
{
    auto scene = play(R"([{"type": "Fake", "id": "A", "isBlocking": true},
                          {"type": "Fake", "id": "B", "isBlocking": true}])");
    scene->onPauseClicked(nullptr);
    EXPECT_TRUE(director().isPaused());

    // The end arrives during the pause: the frame ends, the next waits.
    executor("A").end();
    EXPECT_EQ(events, (Events{"start A", "end A"}));
    EXPECT_TRUE(director().isPaused());

    scene->onResumeClicked(nullptr);
    EXPECT_FALSE(director().isPaused());
    // Resuming starts the frame that was held, B.
    EXPECT_EQ(events.back(), "start B");

    // The last frame ends during a pause: resuming ends the scene.
    scene->onPauseClicked(nullptr);
    executor("B").end();
    // B's end during the pause does not end the scene; the end waits for the resume.
    EXPECT_FALSE(scene->hasEnded());
    scene->onResumeClicked(nullptr);
    EXPECT_TRUE(scene->hasEnded());
}

TEST_F(StorySceneTest, LeavingPostsLevelPlayedOnceWithWholeSecondsAlsoOnQuit)
{
    auto scene = play(R"([{"type": "Fake", "id": "A", "isBlocking": true}])");
    // 3.7 s of play is reported as "3": whole seconds, cut down rather than rounded.
    advance(3.7);
    scene->onTap();
    // Quit comes while a forwarded tap is still queued.
    scene->onQuitClicked(nullptr);
    director().applyPendingSceneChange();

    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].at(StoryScene::EventNameKey), StoryScene::LevelPlayedEvent);
    EXPECT_EQ(raised[0].at(StoryScene::NameKey), kSceneName);
    EXPECT_EQ(raised[0].at(StoryScene::DurationKey), "3");
    EXPECT_EQ(events.back(), "end A") << "the current executor lets go on exit";
    EXPECT_EQ(RunLoop::getSharedInstance().getPendingCount(), 0u) << "the forwarded tap is cancelled";
    advance(0.5);
    EXPECT_EQ(events.back(), "end A");
}

// A story file with nothing to play ends its scene inside its own entry. As
// the only scene (opened straight from the command line), the learner's row
// is completed and the next scene of the story takes its place.
TEST_F(StorySceneTest, AStoryWithNothingToPlayEndsSafelyAsTheOnlyScene)
{
    struct Case {
        const char* what;
        std::optional<std::string> file;
    };
    const std::vector<Case> cases = {
        {"a frame that is not an object", "[1]"},
        {"no file", std::nullopt},
        {"a file that does not parse", "[{\"type\": "},
        {"an empty list", "[]"},
    };
    // Capture is in progress and Encounter not started, so ending the only scene moves on to
    // Encounter.
    addLearner({{kCapture, RecordStatus::IN_PROGRESS}, {kEncounter, RecordStatus::NOT_STARTED}});
    const auto path = bundle / "Assets/json/storyScenes/DextraCaptureScene.json";
    std::filesystem::create_directories(path.parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed on every case, so the no-file case really has none and the others
        // start fresh.
        std::filesystem::remove(path);
        if (c.file) {
            std::ofstream(path) << *c.file;
        }
        // Ending the director clears the last case's stack; a depth of 1 afterwards shows that the
        // next scene replaced the story rather than being pushed onto it.
        director().end();
        director().runWithScene(StoryScene::scene("DextraCaptureScene"));
        director().applyPendingSceneChange();
        const auto running = director().getRunningScene();
        ASSERT_TRUE(running);
        ASSERT_GT(running->getChildrenCount(), 0u);
        EXPECT_EQ(running->getChildren().front()->getName(), "DovuEncountersTikTokScene");
        EXPECT_EQ(director().getSceneStackDepth(), 1u);
    }
}

} // namespace
} // namespace quorvane
