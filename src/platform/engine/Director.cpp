/*
 * Implements the process-wide director. Push, pop and replace only edit the stack and record
 * nextScene. setNextScene, reached once per frame through applyPendingSceneChange (or at once from
 * runWithScene), exits the running scene, cleans it up unless it is still stacked, and enters the
 * new one. mainLoop measures the time step, runs due jobs, timers and actions, applies the scene
 * change and draws only when RedrawFlag is marked. advance steps a ManualClock through mainLoop,
 * and the text-input methods forward keys to the focused field, which is held weakly.
 */
#include "platform/engine/Director.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "platform/engine/FontCache.h"
#include "platform/engine/RedrawFlag.h"
#include "platform/engine/RenderBackend.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextFieldNode.h"
#include "platform/engine/TextImageCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/actions/Action.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/MainQueue.h"

namespace quorvane {

namespace {
std::unique_ptr<Director>& sharedDirector()
{
    // Held in a function-local static, so it is created on first use; resetSharedInstance replaces
    // what it holds.
    static std::unique_ptr<Director> director;
    return director;
}
} // namespace

Director& Director::getSharedInstance()
{
    auto& director = sharedDirector();
    if (!director) {
        director = std::make_unique<Director>();
    }
    return *director;
}

void Director::resetSharedInstance()
{
    auto& director = sharedDirector();
    if (director) {
        director->end();
        director->touchDispatcher.cancelAllTouches();
        // Nodes still alive elsewhere reach the director while it is replaced: keep the old one until then.
        auto old = std::move(director);
        director = std::make_unique<Director>();
        old.reset();
    }
}

Director::Director() = default;

Director::~Director() = default;

// --- view ---

Size Director::getWinSize() const
{
    const DeviceProfile& profile = DeviceProfile::current();
    const double w = profile.widthPoints;
    const double h = profile.heightPoints;
    // The larger side is always the width, whatever the profile's orientation: 768 x 1024 gives
    // 1024 x 768.
    return w >= h ? Size{w, h} : Size{h, w};
}

Size Director::getWinSizeInPixels() const
{
    return getWinSize() * getContentScaleFactor();
}

double Director::getContentScaleFactor() const
{
    const double scale = DeviceProfile::current().contentScale;
    // A profile scale of zero or less is taken as 1.
    return scale > 0.0 ? scale : 1.0;
}

Point Director::convertToGL(const Point& viewPoint) const
{
    // The flip is its own inverse: with a height of 768, y 100 becomes 668 and converts back to
    // 100.
    return {viewPoint.x, getWinSize().height - viewPoint.y};
}

Point Director::convertToUI(const Point& glPoint) const
{
    return {glPoint.x, getWinSize().height - glPoint.y};
}

// --- scenes ---

void Director::runWithScene(std::shared_ptr<SceneNode> scene)
{
    if (!scene) {
        return;
    }
    if (runningScene) {
        replaceScene(std::move(scene));
        return;
    }
    pushScene(std::move(scene));
    // Applied at once, so the first scene is running before any frame.
    applyPendingSceneChange();
}

void Director::pushScene(std::shared_ptr<SceneNode> scene)
{
    if (!scene) {
        return;
    }
    sceneStack.push_back(scene);
    nextScene = std::move(scene);
}

void Director::popScene()
{
    if (sceneStack.empty()) {
        return;
    }
    sceneStack.pop_back();
    // Popping the last scene leaves nothing running: the running scene exits and is cleaned up
    // now, not at the next frame.
    if (sceneStack.empty()) {
        spdlog::warn("The last scene was popped; nothing is shown");
        nextScene.reset();
        if (runningScene) {
            auto leaving = std::move(runningScene);
            leaving->onExitTransitionDidStart();
            leaving->onExit();
            leaving->cleanup();
            RedrawFlag::mark();
        }
        return;
    }
    nextScene = sceneStack.back();
}

void Director::popToRootScene()
{
    if (sceneStack.size() <= 1) {
        return;
    }
    // The scenes between the root and the top never come back.
    while (sceneStack.size() > 2) {
        // Worked: a stack A B C D with D running drops C, then B, cleaning each, which leaves A D.
        // popScene then removes D and makes A the next scene.
        auto dropped = sceneStack[sceneStack.size() - 2];
        sceneStack.erase(sceneStack.end() - 2);
        if (dropped != runningScene) {
            dropped->cleanup();
        }
    }
    popScene();
}

void Director::replaceScene(std::shared_ptr<SceneNode> scene)
{
    if (!scene) {
        return;
    }
    if (sceneStack.empty()) {
        // With an empty stack, replacing is the same as starting.
        runWithScene(std::move(scene));
        return;
    }
    sceneStack.back() = scene;
    nextScene = std::move(scene);
}

void Director::applyPendingSceneChange()
{
    if (nextScene) {
        setNextScene();
    }
}

void Director::setNextScene()
{
    // nextScene is emptied first, so a change requested during the exit or entry below shows up as
    // a new pending change.
    auto incoming = std::move(nextScene);
    nextScene.reset();
    // Going to the scene already running does nothing, as when a pop uncovers the scene already
    // shown.
    if (incoming == runningScene) {
        return;
    }
    // Touches are cancelled before the leaving scene exits, so none carries over to the incoming
    // scene.
    touchDispatcher.cancelAllTouches();
    if (runningScene) {
        auto leaving = runningScene;
        leaving->onExitTransitionDidStart();
        leaving->onExit();
        // A scene still on the stack (covered by a push) keeps its actions;
        // one popped or replaced is cleaned up, also when a push followed the pop.
        const bool stillStacked = std::find(sceneStack.begin(), sceneStack.end(), leaving) != sceneStack.end();
        if (!stillStacked) {
            leaving->cleanup();
        }
    }
    runningScene = incoming;
    RedrawFlag::mark();
    // runningScene is set before onEnter, so code run during the entry already sees the new scene
    // as running.
    incoming->onEnter();
    // A scene may leave inside its own entry (a story with nothing to play
    // ends at once); then it never finishes entering and the change it asked
    // for is applied like any other.
    if (runningScene != incoming || nextScene) {
        return;
    }
    incoming->onEnterTransitionDidFinish();
}

void Director::end()
{
    nextScene.reset();
    if (runningScene) {
        auto leaving = std::move(runningScene);
        leaving->onExitTransitionDidStart();
        leaving->onExit();
        leaving->cleanup();
    }
    for (auto& scene : sceneStack) {
        scene->cleanup();
    }
    sceneStack.clear();
}

// --- time ---

void Director::pause()
{
    paused = true;
}

void Director::resume()
{
    paused = false;
}

void Director::setAnimationInterval(double seconds)
{
    if (seconds > 0.0) {
        animationInterval = seconds;
    }
}

void Director::startAnimation()
{
    if (!animating) {
        animating = true;
        nextDeltaTimeZero = true;
    }
}

void Director::stopAnimation()
{
    animating = false;
}

void Director::mainLoop()
{
    const double now = Clock::current().now();
    // The first frame, and the first after startAnimation, has a zero step; a clock that went
    // backwards also gives zero.
    if (nextDeltaTimeZero || !lastFrameTime) {
        deltaTime = 0.0;
        nextDeltaTimeZero = false;
    } else {
        deltaTime = std::max(0.0, now - *lastFrameTime);
    }
    lastFrameTime = now;

    // Due jobs run even while animation is stopped; the return below then skips timers, actions,
    // drawing and the frame count.
    MainQueue::getSharedInstance().runDueJobs();
    if (!animating) {
        return;
    }
    if (!paused) {
        scheduler.update(deltaTime);
        actionManager.update(deltaTime);
    }
    // The scene change comes after the updates, so a change asked for by a timer or action takes
    // effect in this same frame.
    applyPendingSceneChange();
    // A frame in which nothing changed keeps the last picture.
    if (RedrawFlag::isMarked()) {
        drawScene();
    }
    ++totalFrames;
}

void Director::advance(double seconds, const std::function<bool()>& stop)
{
    // Only a ManualClock can be set, so any other installed clock throws.
    auto* clock = dynamic_cast<ManualClock*>(&Clock::current());
    if (clock == nullptr) {
        throw std::logic_error("Director::advance needs a ManualClock installed");
    }
    if (!lastFrameTime) {
        // Starts the clock's frame time, so the first step already counts.
        lastFrameTime = clock->now();
        nextDeltaTimeZero = false;
    }
    // Frame times are set from the start, not summed, so a whole second of
    // frames lands exactly on the second (main-queue jobs due then run).
    const double start = clock->now();
    const double end = start + std::max(0.0, seconds);
    const double frame = animationInterval;
    // Worked, with an interval of 1/30: advancing 0.05 seconds runs one frame at start + 1/30,
    // then a shorter last frame at start + 0.05. With 0.1 seconds the third step lands within
    // epsilon of the end, so the loop stops after two frames and the last frame falls exactly on
    // the end.
    for (long i = 1;; ++i) {
        const double time = start + static_cast<double>(i) * frame;
        if (time > end - Action::kTimeEpsilon) {
            break;
        }
        clock->set(time);
        mainLoop();
        if (stop && stop()) {
            return;
        }
    }
    // When the last frame already sits at the end within epsilon, or no frame ran (zero seconds),
    // the clock is only set to the exact end and no extra frame runs.
    if (clock->now() < end - Action::kTimeEpsilon) {
        clock->set(end);
        mainLoop();
    } else {
        clock->set(end);
    }
}

void Director::advanceFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        // Each call runs exactly one frame: advance's loop breaks at once and its last frame runs
        // at the end.
        advance(animationInterval);
    }
}

// --- services ---

void Director::setBackend(std::shared_ptr<RenderBackend> newBackend)
{
    backend = std::move(newBackend);
    RedrawFlag::mark();
}

void Director::setClearColor(const Color& color)
{
    // An equal colour changes nothing and forces no redraw.
    if (!(color == clearColor)) {
        clearColor = color;
        RedrawFlag::mark();
    }
}

void Director::purgeCachedData()
{
    SpriteFrameCache::getSharedInstance().removeUnusedSpriteFrames();
    TextureCache::getSharedInstance().removeAllUnusedTextures();
    FontCache::getSharedInstance().clear();
    TextImageCache::getSharedInstance().clear();
}

void Director::purgeUnusedTextures()
{
    TextureCache::getSharedInstance().removeUnusedTextures();
}

void Director::drawScene()
{
    // Without a back end nothing is drawn and the redraw mark stays set.
    if (!backend) {
        return;
    }
    // The mark is cleared before drawing, so a node that marks again while being drawn is redrawn
    // next frame.
    RedrawFlag::clear();
    ++drawnFrames;
    backend->beginFrame(clearColor);
    if (runningScene) {
        Renderer renderer(*backend, backend->getOutputSize());
        runningScene->visit(renderer, Renderer::projection(getWinSize(), backend->getOutputSize()), 1.0,
                            Color::white());
    }
    backend->endFrame();
}

std::optional<Image> Director::snapshot()
{
    if (!backend) {
        return std::nullopt;
    }
    const Size out = backend->getOutputSize();
    // Draws off screen without touching RedrawFlag or the drawn-frame count; if the target cannot
    // be started, the result is empty.
    if (!backend->beginOffscreen(static_cast<int>(out.width), static_cast<int>(out.height), clearColor)) {
        return std::nullopt;
    }
    if (runningScene) {
        Renderer renderer(*backend, out);
        runningScene->visit(renderer, Renderer::projection(getWinSize(), out), 1.0, Color::white());
    }
    return backend->endOffscreen();
}

// --- text input ---

void Director::setTextInputFocus(const std::shared_ptr<TextFieldNode>& field)
{
    auto previous = textInputFocus.lock();
    // Focusing the field that already has focus does nothing, so it is not detached.
    if (previous == field) {
        return;
    }
    // The new focus is stored before the old field is told it was detached.
    textInputFocus = field;
    if (previous) {
        previous->didDetachWithIME();
    }
    if (backend) {
        // The back end's text input is active exactly while some field has focus.
        backend->setTextInputActive(field != nullptr);
    }
}

void Director::clearTextInputFocus(const TextFieldNode* field)
{
    // Only the focused field clears the focus; a call for any other field is ignored.
    if (textInputFocus.lock().get() == field) {
        textInputFocus.reset();
        if (backend) {
            backend->setTextInputActive(false);
        }
    }
}

void Director::insertText(const std::string& utf8)
{
    if (auto field = textInputFocus.lock()) {
        field->insertText(utf8);
    }
}

void Director::deleteBackward()
{
    if (auto field = textInputFocus.lock()) {
        field->deleteBackward();
    }
}

void Director::insertReturn()
{
    if (auto field = textInputFocus.lock()) {
        field->insertReturn();
    }
}

void Director::endTextEditing()
{
    if (auto field = textInputFocus.lock()) {
        field->detachWithIME();
        // The caret goes.
        RedrawFlag::mark();
    }
}

} // namespace quorvane
