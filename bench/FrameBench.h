#pragma once
// Times engine frames of any scene against the 33.3 ms budget of a frame at
// 30 frames a second: a manual clock, a seeded engine random source, a fresh
// director drawing headless at 1024x768, the scene run for a warm-up (a second
// unless told),
// then one frame per iteration. Shared by the frame benchmarks (the busy
// engine scene, the board mid-round): a new one builds its scene and calls
// FrameBench::run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/engine/Director.h"
#include "platform/engine/EngineRandom.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/foundation/Clock.h"

namespace quorvane {

class FrameBench {
public:
    static constexpr double kFrameBudgetMs = 1000.0 / 30.0;

    // What one iteration times.
    enum Mode {
        UpdateOnly = 0, // timers, actions, particles; no back end
        UpdateAndDraw = 1, // the frame as the game runs it, drawn whether or not something changed
    };

    // `build` makes the scene once the director and clock are in place; the
    // scene runs `warmUpSeconds` before the first timed frame.
    static void run(benchmark::State& state, const std::function<std::shared_ptr<SceneNode>()>& build,
                    double warmUpSeconds = 1.0)
    {
        auto clock = std::make_shared<ManualClock>();
        Clock::setCurrent(clock);
        EngineRandom::getSharedInstance().seed(42);
        Director::resetSharedInstance();
        Director& director = Director::getSharedInstance();
        const bool draw = state.range(0) == UpdateAndDraw;
        const auto backend = draw ? HeadlessBackend::create(1024, 768) : nullptr;
        if (backend) {
            director.setBackend(backend);
        }
        director.runWithScene(build());
        director.advance(warmUpSeconds);

        long stillFrames = 0;
        double redrawnShare = 0.0;
        for (auto _ : state) {
            clock->advance(director.getAnimationInterval());
            const auto drawnBefore = director.getDrawnFrames();
            director.mainLoop();
            // A still scene is not redrawn by the game; its cost when it is drawn is what counts here.
            if (draw && director.getDrawnFrames() == drawnBefore) {
                director.drawScene();
                ++stillFrames;
            }
            if (backend) {
                redrawnShare += static_cast<double>(backend->getRedrawnPixelCount()) / (1024.0 * 768.0);
            }
        }
        state.counters["budget_ms"] = kFrameBudgetMs;
        if (draw) {
            state.counters["still_frames"] = static_cast<double>(stillFrames);
            // How much of the frame the frame cache drew again, on average (1 = all of it).
            state.counters["redrawn_share"] =
                redrawnShare / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        }

        Director::resetSharedInstance();
        Clock::setCurrent(nullptr);
    }
};

} // namespace quorvane
