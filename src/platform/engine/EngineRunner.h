#pragma once
// Runs the engine's loop for the game executable: makes the chosen back end
// (an SDL window, or headless), sets up the director (30 frames a second,
// the device's view size), runs frames until the window closes or for a
// given number of seconds of game time, and can write the last frame as a
// PNG. main() owns one runner for the life of the process. The window's
// focus and minimising, its closing, SIGINT and SIGTERM reach the
// application through the runner's lifecycle: active when the loop starts,
// terminated when it ends, whatever ended it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ApplicationLifecycle.h"

namespace quorvane {

class RenderBackend;
class SceneNode;

class EngineRunner {
public:
    static constexpr int kExitSuccess = 0;
    static constexpr int kExitFailure = 1;
    static constexpr int kExitUsage = 2;
    // The game's name as people read it (window title, message boxes); the
    // program and its files are "quorvane".
    static constexpr const char* kWindowTitle = "Numblewick";

    struct Options {
        // --headless: no window; frames are drawn in memory.
        bool headless = false;
        // --seconds S: stop after S seconds of game time (headless: as fast as it can).
        std::optional<double> seconds;
        // --screenshot FILE: write the last frame there as PNG.
        std::optional<std::filesystem::path> screenshot;
        // Pixels per point of the window.
        double windowScale = 1.0;
        // Headless game time: called after every frame and before the run
        // ends, with the clock standing still, to wait for what the frame
        // asked of other threads (the network) and hand their answers to the
        // main queue; true when it handed any. Game time then never runs
        // past an answer, however busy the machine is. It gives up when its
        // argument answers true (a stop was asked for).
        std::function<bool(const std::function<bool()>& stopped)> settle;
    };

    explicit EngineRunner(Options options);
    ~EngineRunner();

    // Makes the back end and sets up the director; false (logged) when the
    // back end cannot be made (no display without --headless).
    bool start();
    // The two halves of start(), for an application that opens its window
    // and sets up the director as separate launch steps.
    bool createBackend();
    void setUpDirector();
    const std::shared_ptr<RenderBackend>& getBackend() const { return backend; }

    // Who hears the lifecycle (held weakly); set before run().
    void setLifecycleListener(std::weak_ptr<ApplicationLifecycleListener> listener);
    ApplicationLifecycle& getLifecycle() { return lifecycle; }
    // Runs until the window closes, a stop is asked (StopRequest: SIGINT or
    // SIGTERM, before the loop or during it) or the time is up, then writes the screenshot and terminates the application;
    // answers the process's exit code.
    int run();

    // What the runner shows until the game has screens: a coloured
    // background and the name.
    static std::shared_ptr<SceneNode> createPlaceholderScene();
    // Tells the user of a failure that ends the game before its first
    // screen: on standard error, and in a system message box when a display
    // is used. Logging it is the caller's.
    static void tellUserOfFailure(const std::string& message, bool headless);
    bool isHeadless() const { return options.headless; }

private:
    void runInGameTime(double seconds);
    void runInRealTime();
    bool writeScreenshot();

    Options options;
    std::shared_ptr<RenderBackend> backend;
    ApplicationLifecycle lifecycle;
};

} // namespace quorvane
