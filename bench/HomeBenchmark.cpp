// The home screen of a logged-in learner while its own animations play: one
// frame of the highlight cycle of the mode buttons (from 7 s, 1 s a button,
// 4.3 s in all), update alone and update with a headless draw; and a minute
// of the settled screen, five rounds of the cycle, for what it takes from
// the system.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "FrameBench.h"
#include "GameBench.h"
#include "menus/Home.h"
#include "platform/engine/MemoryCensus.h"
#include "platform/foundation/HeapRelease.h"

namespace quorvane {
namespace {

constexpr double kHighlightStartSeconds = Home::FirstHighlightSeconds;
// The frames from the first highlight to the end of the third.
constexpr int kHighlightFrames = 130;

void BM_HomeHighlightFrame(benchmark::State& state)
{
    GameBench::LearnerWorld world;
    FrameBench::run(
        state, [] { return Home::scene(true); }, kHighlightStartSeconds);
}
BENCHMARK(BM_HomeHighlightFrame)
    ->Arg(FrameBench::UpdateOnly)
    ->Arg(FrameBench::UpdateAndDraw)
    ->ArgNames({"draw"})
    ->Iterations(kHighlightFrames)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// The first menu's fade and one whole round of highlights.
constexpr double kSettleSeconds = Home::FirstHighlightSeconds + Home::HighlightIntervalSeconds;
constexpr double kMeasuredSeconds = 60.0;

struct Usage {
    long minorFaults = 0;
    double cpuSeconds = 0.0;
};

Usage usageNow()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return Usage{usage.ru_minflt, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// A minute of the settled home screen on the game clock, drawn headless as
// the game draws (only frames that changed). Counters: minor page faults
// over the minute (`page_faults`), resident memory at its start and end,
// the frames drawn, and the CPU time of the minute (which on the manual
// clock is the drawing and updating alone, no waiting).
void BM_HomeMinute(benchmark::State& state)
{
    // As the game does at start-up.
    HeapRelease::keepLargeBlocksMapped();
    GameBench::LearnerWorld world;
    const auto clock = GameBench::startHeadlessDirector();
    Director& director = Director::getSharedInstance();
    director.runWithScene(Home::scene(true));
    const auto advance = [&](double seconds) {
        for (double passed = 0.0; passed < seconds; passed += director.getAnimationInterval()) {
            clock->advance(director.getAnimationInterval());
            director.mainLoop();
        }
    };
    advance(kSettleSeconds);
    Usage before;
    Usage after;
    long residentBefore = 0;
    long residentAfter = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        residentBefore = MemoryCensus::readResidentKilobytes();
        const std::uint64_t framesBefore = director.getDrawnFrames();
        before = usageNow();
        advance(kMeasuredSeconds);
        after = usageNow();
        frames = director.getDrawnFrames() - framesBefore;
        residentAfter = MemoryCensus::readResidentKilobytes();
    }
    state.counters["page_faults"] = static_cast<double>(after.minorFaults - before.minorFaults);
    state.counters["cpu_ms"] = (after.cpuSeconds - before.cpuSeconds) * 1000.0;
    state.counters["frames_drawn"] = static_cast<double>(frames);
    state.counters["rss_mb_start"] = static_cast<double>(residentBefore) / 1024.0;
    state.counters["rss_mb_end"] = static_cast<double>(residentAfter) / 1024.0;
    Director::resetSharedInstance();
    Clock::setCurrent(nullptr);
}
BENCHMARK(BM_HomeMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvane
