// The home screen of a logged-in learner while its own animations play: one
// frame of the highlight cycle of the mode buttons (from 7 s, 1 s a button,
// 4.3 s in all), update alone and update with a headless draw.
#include <benchmark/benchmark.h>

#include "FrameBench.h"
#include "GameBench.h"
#include "menus/Home.h"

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

} // namespace
} // namespace quorvane
