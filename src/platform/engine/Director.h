#pragma once
// The engine's director: the scene stack, the frame loop and the services
// every node uses (scheduler, action manager, touches, the back end). One
// shared instance for the process; tests reset it.
//
// One frame, at Clock::current(): the main queue's due jobs run (delayed
// run-loop calls included), then, unless paused, the scheduler's timers and
// the running actions; then a pending scene change is applied and the
// running scene is drawn through the back end (when one is set) if anything
// visible changed since the last drawn frame (RedrawFlag). Pausing
// freezes timers and actions, not main-queue jobs. Tests install a
// ManualClock and step the director with advance().
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ActionManager.h"
#include "platform/engine/Color.h"
#include "platform/engine/Image.h"
#include "platform/engine/Point.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Size.h"
#include "platform/engine/TouchDispatcher.h"

namespace quorvane {

class DirectorDelegate;
class RenderBackend;
class SceneNode;
class TextFieldNode;

class Director {
public:
    // 30 frames a second.
    static constexpr double kDefaultAnimationInterval = 1.0 / 30.0;

    static Director& getSharedInstance();
    // Tests: exits and cleans the scenes, then starts a fresh director
    // (caches, run-loop calls and the main queue are left to their owners).
    static void resetSharedInstance();

    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- view ---
    // The view size in points, landscape (from the device profile:
    // 1024 x 768 on a tablet, 1136 x 640 on a phone).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    double getContentScaleFactor() const;
    // View point (origin top left) to engine point (origin bottom left), and back.
    Point convertToGL(const Point& viewPoint) const;
    Point convertToUI(const Point& glPoint) const;

    // --- scenes ---
    // Starts with the scene at once (no running scene yet), or replaces the running one.
    void runWithScene(std::shared_ptr<SceneNode> scene);
    // The scene change itself happens in the next frame.
    void pushScene(std::shared_ptr<SceneNode> scene);
    void popScene();
    void popToRootScene();
    void replaceScene(std::shared_ptr<SceneNode> scene);
    std::shared_ptr<SceneNode> getRunningScene() const { return runningScene; }
    std::size_t getSceneStackDepth() const { return sceneStack.size(); }
    // Applies a pending scene change now (normally done by the frame).
    void applyPendingSceneChange();
    // Exits and cleans up every scene of the stack.
    void end();

    // --- time ---
    void pause();
    void resume();
    bool isPaused() const { return paused; }
    double getAnimationInterval() const { return animationInterval; }
    void setAnimationInterval(double seconds);
    // Stopping ends the frames' timers, actions and drawing (main-queue jobs
    // still run); the first frame after a start has a zero time step.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating; }
    void setNextDeltaTimeZero(bool zero) { nextDeltaTimeZero = zero; }
    double getDeltaTime() const { return deltaTime; }
    std::uint64_t getTotalFrames() const { return totalFrames; }

    // One frame at the current clock time.
    void mainLoop();
    // Tests: moves the installed ManualClock on in frames of the animation
    // interval (the remainder as a last, shorter frame), running each frame.
    // `stop`, when given, is asked after each frame: true ends the advance
    // there, the clock at that frame's time.
    void advance(double seconds, const std::function<bool()>& stop = {});
    void advanceFrames(int frames);

    // --- services ---
    Scheduler& getScheduler() { return scheduler; }
    ActionManager& getActionManager() { return actionManager; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher; }
    void setBackend(std::shared_ptr<RenderBackend> newBackend);
    RenderBackend* getBackend() const { return backend.get(); }
    void setClearColor(const Color& color);
    const Color& getClearColor() const { return clearColor; }
    void setDelegate(std::weak_ptr<DirectorDelegate> newDelegate) { delegate = std::move(newDelegate); }
    std::shared_ptr<DirectorDelegate> getDelegate() const { return delegate.lock(); }
    // Memory warning: drops unused sprite frames, every idle texture, fonts
    // and kept label pictures.
    void purgeCachedData();
    void purgeUnusedTextures();

    // Draws the running scene now (a frame's drawing step, also when nothing changed).
    void drawScene();
    // Frames drawn so far (frames where nothing changed are not drawn).
    std::uint64_t getDrawnFrames() const { return drawnFrames; }
    // The running scene drawn off screen at the back end's output size.
    std::optional<Image> snapshot();

    // --- text input ---
    void setTextInputFocus(const std::shared_ptr<TextFieldNode>& field);
    void clearTextInputFocus(const TextFieldNode* field);
    std::shared_ptr<TextFieldNode> getTextInputFocus() const { return textInputFocus.lock(); }
    // From the back end or a test: typed text, backspace, the return key.
    void insertText(const std::string& utf8);
    void deleteBackward();
    void insertReturn();
    // The escape key: the focused field stops editing, as when a touch
    // keyboard is dismissed; its text stays and nothing is submitted.
    void endTextEditing();

private:
    void setNextScene();

    Scheduler scheduler;
    ActionManager actionManager;
    TouchDispatcher touchDispatcher;
    std::shared_ptr<RenderBackend> backend;
    std::weak_ptr<DirectorDelegate> delegate;
    std::weak_ptr<TextFieldNode> textInputFocus;

    std::vector<std::shared_ptr<SceneNode>> sceneStack;
    std::shared_ptr<SceneNode> runningScene;
    std::shared_ptr<SceneNode> nextScene;

    Color clearColor = Color::black();
    double animationInterval = kDefaultAnimationInterval;
    bool paused = false;
    bool animating = true;
    bool nextDeltaTimeZero = true;
    std::optional<double> lastFrameTime;
    double deltaTime = 0.0;
    std::uint64_t totalFrames = 0;
    std::uint64_t drawnFrames = 0;
};

} // namespace quorvane
