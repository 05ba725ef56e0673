#include "platform/engine/EngineRunner.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerGradient.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/engine/sdl/SdlBackend.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StopRequest.h"

namespace quorvane {

namespace {
constexpr double kPlaceholderFontSize = 96.0;
// Frames of no game time at the end of a headless run for answers to what
// the last frames asked (an answer may ask again).
constexpr int kSettleFrames = 100;

} // namespace

EngineRunner::EngineRunner(Options runOptions) : options(std::move(runOptions))
{}

EngineRunner::~EngineRunner()
{
    Director& director = Director::getSharedInstance();
    if (director.getBackend() == backend.get()) {
        director.setBackend(nullptr);
    }
}

bool EngineRunner::start()
{
    if (!createBackend()) {
        return false;
    }
    setUpDirector();
    return true;
}

bool EngineRunner::createBackend()
{
    Director& director = Director::getSharedInstance();
    const Size view = director.getWinSize();
    if (options.headless) {
        const double scale = director.getContentScaleFactor();
        backend = HeadlessBackend::create(static_cast<int>(std::lround(view.width * scale)),
                                          static_cast<int>(std::lround(view.height * scale)));
    } else {
        backend = SdlBackend::create(kWindowTitle, view, options.windowScale);
        if (!backend) {
            spdlog::error("No window could be opened; run with --headless to play without a display");
        }
    }
    if (!backend) {
        return false;
    }
    if (auto* window = dynamic_cast<SdlBackend*>(backend.get())) {
        window->setLifecycle(&lifecycle);
    }
    return true;
}

void EngineRunner::setUpDirector()
{
    Director& director = Director::getSharedInstance();
    director.setBackend(backend);
    director.setAnimationInterval(Director::kDefaultAnimationInterval);
    director.startAnimation();
}

void EngineRunner::setLifecycleListener(std::weak_ptr<ApplicationLifecycleListener> listener)
{
    lifecycle.setListener(std::move(listener));
}

int EngineRunner::run()
{
    if (!backend) {
        spdlog::error("The engine was not started");
        return kExitFailure;
    }
    lifecycle.becomeActive();
    // main catches the signals from its first line; a stop asked during the
    // start skips the loop.
    if (!StopRequest::isRequested()) {
        // Game time or real time, a stop ends the loop at its next frame and
        // the game quits as it does when the time is up.
        if (options.headless && options.seconds) {
            runInGameTime(*options.seconds);
        } else {
            runInRealTime();
        }
    }
    if (StopRequest::isRequested()) {
        spdlog::info("Stopped by a signal; quitting");
    }
    const bool screenshotWritten = !options.screenshot || writeScreenshot();
    lifecycle.terminate();
    return screenshotWritten ? kExitSuccess : kExitFailure;
}

void EngineRunner::runInGameTime(double seconds)
{
    // No window to keep in step with: game time runs as fast as frames can be
    // made, on a manual clock (the one installed already, in tests).
    Director& director = Director::getSharedInstance();
    const std::function<bool()> stopped = [] { return StopRequest::isRequested(); };
    const auto settled = [this, &stopped] { return !stopped() && options.settle && options.settle(stopped); };
    const auto play = [&] {
        bool handedOver = false;
        director.advance(seconds, [&] {
            handedOver = settled();
            return stopped();
        });
        // The run does not end before what it asked has answered and the
        // answers have run (the last step of time may have had no settling).
        handedOver = settled() || handedOver;
        for (int frame = 0; frame < kSettleFrames && handedOver && !stopped(); ++frame) {
            director.mainLoop();
            handedOver = settled();
        }
    };
    if (dynamic_cast<ManualClock*>(&Clock::current()) != nullptr) {
        play();
        return;
    }
    Clock::setCurrent(std::make_shared<ManualClock>(Clock::current().now()));
    play();
    Clock::setCurrent(nullptr);
}

void EngineRunner::runInRealTime()
{
    Director& director = Director::getSharedInstance();
    const double start = Clock::current().now();
    double nextFrame = start;
    while (backend->pollEvents(director) && !StopRequest::isRequested()) {
        director.mainLoop();
        const double now = Clock::current().now();
        if (options.seconds && now - start >= *options.seconds) {
            break;
        }
        nextFrame = std::max(nextFrame + director.getAnimationInterval(), now);
        const double wait = nextFrame - Clock::current().now();
        if (wait > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
}

bool EngineRunner::writeScreenshot()
{
    auto image = Director::getSharedInstance().snapshot();
    if (!image || !image->savePng(*options.screenshot)) {
        spdlog::error("Could not write the screenshot {}", options.screenshot->string());
        return false;
    }
    spdlog::info("Screenshot written to {}", options.screenshot->string());
    return true;
}

std::shared_ptr<SceneNode> EngineRunner::createPlaceholderScene()
{
    auto scene = SceneNode::create();
    const Size view = Director::getSharedInstance().getWinSize();
    auto background = LayerGradient::create(Color::fromBytes(255, 196, 80), Color::fromBytes(240, 96, 140));
    background->setContentSize(view);
    scene->addChild(background, -1);
    auto title = Label::create(kWindowTitle, "", kPlaceholderFontSize);
    title->setPosition(Point{view.width / 2.0, view.height / 2.0});
    title->setName("title");
    scene->addChild(title);
    return scene;
}

void EngineRunner::tellUserOfFailure(const std::string& message, bool headless)
{
    std::cerr << "quorvane: " << message << "\n";
    if (!headless && std::getenv("DISPLAY") != nullptr) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kWindowTitle, message.c_str(), nullptr);
    }
}

} // namespace quorvane
