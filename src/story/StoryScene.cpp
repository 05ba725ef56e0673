#include "story/StoryScene.h"

#include <cmath>

#include "board/SceneStrategy.h"
#include "board/SceneStrategyResolver.h"
#include "characters/land/LandGrid.h"
#include "data/model/StudentScene.h"
#include "data/settings/Session.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/FullAppStrategy.h"
#include "platform/engine/Director.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/effects/Weather.h"
#include "shell/startup/EventTracker.h"
#include "story/StoryController.h"
#include "story/executors/SceneData.h"
#include "story/executors/SceneFrameExecutor.h"
#include "story/executors/SceneFrameExecutorBuilder.h"
#include "story/frames/FrameDataBuilder.h"

namespace quorvane {

namespace {
std::int64_t wholeSecondsNow()
{
    return static_cast<std::int64_t>(std::floor(Clock::current().now()));
}
} // namespace

std::shared_ptr<SceneNode> StoryScene::scene(const std::string& sceneName)
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<StoryScene>();
    layer->setTag(StorySceneTag);
    layer->setName(sceneName);
    scene->addChild(layer);
    return scene;
}

void StoryScene::onEnter()
{
    QuorvaneLayerBase::onEnter();
    startTime = wholeSecondsNow();
    // A re-entered scene starts from its first frame with a new cast.
    removeAllChildrenWithCleanup(true);
    pauseAfterCurrentFrameFinishesExecution = false;
    blocked = false;
    ended = false;
    currentExecutor.reset();
    setupPauseButton();

    std::shared_ptr<StudentScene> row;
    if (const auto studentId = Session::getSharedInstance().getLoggedInStudentId()) {
        row = FullAppStrategy().getCurrentSceneFor(*studentId);
    }
    const auto strategy = SceneStrategyResolver::getSharedInstance().findStrategyFor(row);
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(AnalyticsCategory, AnalyticsStart, getName());
    setupBackground(strategy->getStoryBackground(), BackgroundModeStretch);
    addLand(*strategy);
    setUserInteractionEnabled(true);

    const auto built = loadFrames();
    frames.assign(built.begin(), built.end());
    sceneData.reset();
    stopIntroMusic();
    Weather::addWeather(*this, getBackground());
    continueFrameExecution();
}

std::vector<FrameData> StoryScene::loadFrames() const
{
    return FrameDataBuilder::getSharedInstance().buildForSceneName(getName());
}

void StoryScene::addLand(const SceneStrategy& strategy)
{
    landGrid = std::make_shared<LandGrid>(LandRows, LandCols, topOverhead(), bottomOverhead(), true,
                                          strategy.getWorldPathPrefix(), LandMaxRows);
    const int endIndex = QuorvaneRandom::getSharedInstance().randomBetween(0, LandEndIndexMax);
    landGrid->addToParent(*this, LandOffset, endIndex, LandDrawnRows);
}

void StoryScene::continueFrameExecution()
{
    // Ending the scene may pop it while the loop still runs.
    const auto keepAlive = sharedAs<StoryScene>();
    while (!frames.empty() && !pauseAfterCurrentFrameFinishesExecution) {
        const FrameData frame = frames.front();
        currentExecutor = SceneFrameExecutorBuilder::buildFor(frame);
        if (!currentExecutor) {
            // A story file error, logged by the registry: skip the frame and
            // keep the cast.
            endCurrentFrame();
            continue;
        }
        const auto executor = currentExecutor;
        sceneData = executor->executeFor(sharedAs<StoryScene>(), frame, sceneData);
        if (currentExecutor != executor) {
            // The frame already ended (or the scene left) while it started.
            return;
        }
        // The loop waits here until the executor reports its end
        // (endCurrentFrameAndContinue); a pause asked for meanwhile can start
        // now, as nothing else runs.
        if (frame.isBlocking() && executor->reportsEnd()) {
            blocked = true;
            pauseSceneIfRequired();
            return;
        }
        endCurrentFrame();
    }
    // Once ended, a later run (a resume, a late frame end) must not end the
    // scene again: onEndScene moves the story on.
    if (ended) {
        return;
    }
    if (pauseAfterCurrentFrameFinishesExecution) {
        pauseSceneIfRequired();
        return;
    }
    onEndScene();
}

void StoryScene::endCurrentFrameAndContinue(const FrameData&, const std::shared_ptr<SceneData>&,
                                            const SceneFrameExecutor* executor)
{
    // A late report from an executor already replaced must not end the frame
    // that runs now.
    if (executor == nullptr || executor != currentExecutor.get()) {
        return;
    }
    blocked = false;
    endCurrentFrame();
    continueFrameExecution();
}

void StoryScene::endCurrentFrame()
{
    // Taken out before its clean-up: an end it reports from there finds no
    // current executor and is ignored.
    if (auto executor = std::move(currentExecutor)) {
        executor->onBeforeEndExecution();
    }
    currentExecutor.reset();
    if (!frames.empty()) {
        frames.pop_front();
    }
}

void StoryScene::pauseSceneIfRequired()
{
    if (pauseAfterCurrentFrameFinishesExecution) {
        Director::getSharedInstance().pause();
    }
}

void StoryScene::onEndScene()
{
    ended = true;
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(AnalyticsCategory, AnalyticsEnd, getName());
    StoryController::getSharedInstance().onEndScene(getName());
}

bool StoryScene::touchBegan(Touch&, const TouchEvent&)
{
    return isUserInteractionEnabled();
}

void StoryScene::touchEnded(Touch&, const TouchEvent&)
{
    onTap();
}

void StoryScene::onTap()
{
    if (pauseAfterCurrentFrameFinishesExecution) {
        return;
    }
    const std::weak_ptr<StoryScene> weak = weakSelf<StoryScene>();
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        weak,
        [weak] {
            if (auto self = weak.lock()) {
                self->onActualTap();
            }
        },
        TapForwardSeconds);
}

void StoryScene::onActualTap()
{
    if (pauseAfterCurrentFrameFinishesExecution) {
        return;
    }
    if (auto executor = currentExecutor) {
        executor->onGesture(TapGesture);
    }
}

bool StoryScene::shouldPauseImmediately() const
{
    // Between frames the pause waits for the running one to finish; a loop
    // held by a blocking frame runs nothing, so it may pause at once.
    pauseAfterCurrentFrameFinishesExecution = true;
    return blocked;
}

void StoryScene::onResumeClicked(Node* sender)
{
    QuorvaneLayerBase::onResumeClicked(sender);
    pauseAfterCurrentFrameFinishesExecution = false;
    // A blocked loop goes on when its frame reports its end; only a loop that
    // stopped between frames is restarted here.
    if (!blocked) {
        continueFrameExecution();
    }
}

std::string StoryScene::sceneNameOrUnknown() const
{
    return getName().empty() ? std::string(UnknownSceneName) : getName();
}

void StoryScene::onExit()
{
    const std::int64_t duration = wholeSecondsNow() - startTime;
    NotificationCenter::defaultCenter().postNotification(RaiseEventNotification,
                                                         NotificationObject{{EventNameKey, LevelPlayedEvent},
                                                                            {NameKey, sceneNameOrUnknown()},
                                                                            {DurationKey, std::to_string(duration)}});
    if (auto executor = std::move(currentExecutor)) {
        executor->onBeforeEndExecution();
    }
    if (sceneData) {
        sceneData->onBeforeExit();
    }
    QuorvaneLayerBase::onExit();
}

} // namespace quorvane
