// Whole rounds one after another, as a child who keeps playing meets them:
// the board to its end, the result screen, the next board the result
// screen opens, and so on, drawn headless as the game draws. A finger taps
// every 1.5 s, by turns on the top edge (it closes the coach's bubbles) and
// on the skill summary's "Start" (the coach opens the summary on the second
// board), both off the board, so no candy is eaten, every round runs out of
// time and the level is played again. What the process holds is taken at
// each round's end; it must stay flat from the second round on. The
// benchmarks that play one long round (BoardBenchmark) cannot show what a
// round's end keeps. Sounds play through SDL_mixer on its dummy driver
// (unless SDL_AUDIODRIVER names another), so decoded sounds are held as in
// a window: the silent output keeps none.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spdlog/spdlog.h>

#include "GameBench.h"
#include "board/GameBoardDetail.h"
#include "board/TapScriptPlayer.h"
#include "board/VortleScene.h"
#include "characters/BaseCharacter.h"
#include "data/model/CoreDataStore.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/names/EventNames.h"
#include "data/settings/Session.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/MemoryCensus.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/HeapRelease.h"
#include "platform/foundation/LiveCounter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TapScript.h"
#include "platform/store/KeyPath.h"
#include "story/StoryController.h"

namespace quorvane {
namespace {

constexpr int kFramesASecond = 30;
// Far more than a round, its result screen and the next board's start take.
constexpr int kMaxSecondsARound = 300;
constexpr int kTapEveryFrames = 45;

struct RoundEnd {
    MemoryCensus census;
    std::int64_t characters = 0;
    std::size_t soundBytes = 0;
    // What malloc holds: in live blocks, and freed but not given back.
    std::size_t heapInUse = 0;
    std::size_t heapFree = 0;
};

RoundEnd takeRoundEnd()
{
    const struct mallinfo2 heap = mallinfo2();
    return RoundEnd{MemoryCensus::take(), LiveCounter<Character>::live(),
                    AudioEngine::getSharedInstance().backend().getDecodedBytes(), heap.uordblks + heap.hblkhd,
                    heap.fordblks};
}

double megabytes(std::size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Plays `rounds` rounds from the board `build` makes; counters: resident
// memory and what malloc holds in live blocks at each round's end
// ("rss_mb_<n>", "heap_mb_<n>"), the highest resident memory
// seen, sampled every second ("peak_mb"), and what the last round's end
// holds beyond the second's ("growth_kb", nodes, characters, textures,
// text pictures).
void playRounds(benchmark::State& state, const std::function<std::shared_ptr<SceneNode>()>& build, int rounds)
{
    // As the game does at start-up.
    HeapRelease::keepLargeBlocksMapped();
    GameBench::LearnerWorld world;
    const auto clock = GameBench::startHeadlessDirector();
    Director& director = Director::getSharedInstance();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioEngine::setUpShared(AudioEngine::Output::Device);

    std::vector<RoundEnd> ends;
    const auto token =
        NotificationCenter::defaultCenter().addObserver(kRaiseEventNotification, [&ends](const Notification& note) {
            if (note.object && note.object->count(kEventNameKey) != 0
                && note.object->at(kEventNameKey) == kLevelPlayedEvent) {
                ends.push_back(takeRoundEnd());
            }
        });
    long peak = 0;
    for (auto _ : state) {
        director.runWithScene(build());
        const long maxFrames = static_cast<long>(rounds) * kMaxSecondsARound * kFramesASecond;
        for (long frame = 1; ends.size() < static_cast<std::size_t>(rounds) && frame <= maxFrames; ++frame) {
            clock->advance(director.getAnimationInterval());
            director.mainLoop();
            if (frame % kTapEveryFrames == 0) {
                const bool edge = (frame / kTapEveryFrames) % 2 == 0;
                TapScriptPlayer::tap(
                    ScriptedTap{0.0, ScriptedTap::Kind::Point, edge ? 512.0 : 878.0, edge ? 5.0 : 346.0});
            }
            if (frame % kFramesASecond == 0) {
                peak = std::max(peak, MemoryCensus::readResidentKilobytes());
            }
        }
    }
    NotificationCenter::defaultCenter().removeObserver(token);
    if (ends.size() < static_cast<std::size_t>(rounds)) {
        state.SkipWithError("the rounds did not end by themselves");
    } else {
        for (std::size_t round = 0; round < ends.size(); ++round) {
            state.counters["rss_mb_" + std::to_string(round + 1)] =
                static_cast<double>(ends[round].census.residentKilobytes) / 1024.0;
            state.counters["heap_mb_" + std::to_string(round + 1)] = megabytes(ends[round].heapInUse);
        }
        const RoundEnd& second = ends[1];
        const RoundEnd& last = ends.back();
        state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
        state.counters["sounds_mb"] = megabytes(last.soundBytes);
        state.counters["heap_in_use_mb"] = megabytes(last.heapInUse);
        state.counters["heap_free_mb"] = megabytes(last.heapFree);
        state.counters["growth_kb"] =
            static_cast<double>(last.census.residentKilobytes - second.census.residentKilobytes);
        state.counters["nodes_gained"] = static_cast<double>(last.census.nodes - second.census.nodes);
        state.counters["characters_gained"] = static_cast<double>(last.characters - second.characters);
        state.counters["textures_gained"] =
            static_cast<double>(last.census.cachedTextures) - static_cast<double>(second.census.cachedTextures);
        state.counters["texts_gained"] =
            static_cast<double>(last.census.textImages) - static_cast<double>(second.census.textImages);
    }
    Director::resetSharedInstance();
    AudioEngine::resetSharedInstanceForTesting();
    Clock::setCurrent(nullptr);
}

void BM_PracticeRounds(benchmark::State& state)
{
    playRounds(
        state, [] { return VortleScene::practiceScreen(); }, 10);
}
BENCHMARK(BM_PracticeRounds)->Unit(benchmark::kMillisecond)->Iterations(1);

// The last level of the story, lost and played again; without its
// instructions, whose tips would stop the clock.
void BM_LastLevelRounds(benchmark::State& state)
{
    playRounds(
        state,
        [] {
            GameBench::reachScene(StoryController::StoryEndSceneName);
            return VortleScene::scene(StoryController::StoryEndSceneName, GameBoardDetail::ModeStory, false);
        },
        5);
}
BENCHMARK(BM_LastLevelRounds)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quorvane
