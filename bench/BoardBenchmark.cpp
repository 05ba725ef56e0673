// The board of a practice round: its set-up (equations, scene and the start
// of play), one frame of a full board mid-round with both characters moving
// and the clock running (update alone, and update with a headless draw), and
// entering and leaving it 100 times with the resident memory that stays.
// The last story level (the magic world, its burning diamonds, the most
// characters) is timed the same way, and played for five minutes to see
// whether memory grows during a round; every other story board is timed too.
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "FrameBench.h"
#include "GameBench.h"
#include "board/GameBoardDetail.h"
#include "board/PlayStrategy.h"
#include "board/VortleScene.h"
#include "characters/BaseCharacter.h"
#include "characters/GameController.h"
#include "data/model/CoreDataStore.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/settings/Session.h"
#include "data/util/QuorvaneRandom.h"
#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TextImageCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/LiveCounter.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"
#include "story/StoryController.h"

namespace quorvane {
namespace {

std::shared_ptr<VortleScene> boardOf(const std::shared_ptr<SceneNode>& scene)
{
    return std::dynamic_pointer_cast<VortleScene>(scene->getChildByTag(GameController::BoardLayerTag));
}

// Frames on the manual clock until the board has its candies.
std::shared_ptr<VortleScene> runUntilBuilt(ManualClock& clock, const std::shared_ptr<SceneNode>& scene)
{
    Director& director = Director::getSharedInstance();
    for (int frame = 0; frame < 60; ++frame) {
        clock.advance(director.getAnimationInterval());
        director.mainLoop();
        const auto board = boardOf(scene);
        if (board && board->response()) {
            return board;
        }
    }
    spdlog::critical("The board was not built within 60 frames");
    std::abort();
}

void BM_BoardSetUp(benchmark::State& state)
{
    GameBench::LearnerWorld world;
    auto clock = std::make_shared<ManualClock>();
    Clock::setCurrent(clock);
    Director::resetSharedInstance();
    for (auto _ : state) {
        auto scene = VortleScene::practiceScreen();
        Director::getSharedInstance().replaceScene(scene);
        benchmark::DoNotOptimize(runUntilBuilt(*clock, scene));
    }
    // What the texture cache holds once a board is built: the board's own
    // art plus the idle textures its purge kept.
    state.counters["textures_mb"] =
        static_cast<double>(TextureCache::getSharedInstance().getTextureBytes()) / (1024.0 * 1024.0);
    Director::resetSharedInstance();
    Clock::setCurrent(nullptr);
}
BENCHMARK(BM_BoardSetUp)->Unit(benchmark::kMillisecond);

// `scene` is a board whose monster walks corner to corner every 2 s while
// the ruveduz roams and the clock runs (set long, so the round never ends).
std::shared_ptr<SceneNode> keepBusy(std::shared_ptr<SceneNode> scene)
{
    scene->schedule(
        "walk",
        [weak = std::weak_ptr<SceneNode>(scene), corner = 0](double) mutable {
            const auto running = weak.lock();
            const auto board = running ? boardOf(running) : nullptr;
            if (!board || !board->playStrategy()) {
                return;
            }
            board->playStrategy()->gameBoardDetail()->setCountTime(3600);
            corner = 1 - corner;
            board->tapCell(corner * 5, corner * 5);
        },
        2.0);
    return scene;
}

std::shared_ptr<SceneNode> buildBusyBoard()
{
    return keepBusy(VortleScene::practiceScreen());
}

// The last level of the story, without its instructions (their tips would
// stop the clock).
std::shared_ptr<SceneNode> buildBusyLastLevel()
{
    GameBench::reachScene(StoryController::StoryEndSceneName);
    return keepBusy(VortleScene::scene(StoryController::StoryEndSceneName, GameBoardDetail::ModeStory, false));
}

void BM_BoardFrame(benchmark::State& state)
{
    GameBench::LearnerWorld world;
    FrameBench::run(state, buildBusyBoard);
}
// Ten seconds of play a run (five walks), so every run times the same frames.
BENCHMARK(BM_BoardFrame)
    ->Arg(FrameBench::UpdateOnly)
    ->Arg(FrameBench::UpdateAndDraw)
    ->ArgNames({"draw"})
    ->Iterations(300)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// The second argument seeds the game's random source, which picks the
// weather (clear, snow or rain) among the rest; 0 leaves it as launched.
void BM_LastLevelFrame(benchmark::State& state)
{
    GameBench::LearnerWorld world;
    if (state.range(1) != 0) {
        QuorvaneRandom::getSharedInstance().seed(static_cast<std::uint32_t>(state.range(1)));
    }
    FrameBench::run(state, buildBusyLastLevel);
}
BENCHMARK(BM_LastLevelFrame)
    ->Args({FrameBench::UpdateOnly, 0})
    ->Args({FrameBench::UpdateAndDraw, 0})
    ->Args({FrameBench::UpdateAndDraw, 1})
    ->Args({FrameBench::UpdateAndDraw, 2})
    ->Args({FrameBench::UpdateAndDraw, 3})
    ->ArgNames({"draw", "seed"})
    ->Iterations(300)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// Every story board, by its place among the boards (0 is the first), with
// the weather seeded as on the last level.
void BM_StoryLevelFrame(benchmark::State& state)
{
    GameBench::LearnerWorld world;
    const auto boards = Scene::fetchWithPredicate(key(Scene::Attributes::type) == StudentScene::kBoardSceneType,
                                                  SortDescriptor(key(Scene::Attributes::sequence), true),
                                                  CoreDataStore::mainQueueContext(), 0);
    const auto place = static_cast<std::size_t>(state.range(1));
    if (place >= boards.size() || !boards[place]->name()) {
        state.SkipWithError("no such story board");
        return;
    }
    const std::string name = *boards[place]->name();
    state.SetLabel(name);
    if (state.range(2) != 0) {
        QuorvaneRandom::getSharedInstance().seed(static_cast<std::uint32_t>(state.range(2)));
    }
    FrameBench::run(state, [&name] {
        GameBench::reachScene(name);
        return keepBusy(VortleScene::scene(name, GameBoardDetail::ModeStory, false));
    });
}
BENCHMARK(BM_StoryLevelFrame)
    ->ArgsProduct({{FrameBench::UpdateAndDraw}, benchmark::CreateDenseRange(0, 10, 1), {0, 1, 2, 3}})
    ->ArgNames({"draw", "board", "seed"})
    ->Iterations(300)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// 100 entries and exits of the board; "growth_kb" is the resident memory
// gained from the tenth exit to the last.
void BM_BoardEnterAndLeave(benchmark::State& state)
{
    GameBench::LearnerWorld world;
    auto clock = std::make_shared<ManualClock>();
    Clock::setCurrent(clock);
    Director::resetSharedInstance();
    Director& director = Director::getSharedInstance();
    long afterTen = 0;
    for (auto _ : state) {
        for (int cycle = 0; cycle < 100; ++cycle) {
            auto scene = VortleScene::practiceScreen();
            director.replaceScene(scene);
            runUntilBuilt(*clock, scene);
            director.replaceScene(SceneNode::create());
            clock->advance(director.getAnimationInterval());
            director.mainLoop();
            if (cycle == 9) {
                afterTen = residentKilobytes();
            }
        }
    }
    state.counters["growth_kb"] = static_cast<double>(residentKilobytes() - afterTen);
    Director::resetSharedInstance();
    Clock::setCurrent(nullptr);
}
BENCHMARK(BM_BoardEnterAndLeave)->Unit(benchmark::kMillisecond)->Iterations(1);

// Five minutes of the last level on the manual clock, drawn headless as the
// game draws it (only frames where something changed). "growth_kb" is the
// resident memory gained from the end of the first minute to the end of the
// fifth; the other counters are what lives at the end less what lived after
// the first minute (nodes, characters, events, cached textures and texts).
void BM_LastLevelFiveMinutes(benchmark::State& state)
{
    constexpr int kFramesAMinute = 60 * 30;
    constexpr int kMinutes = 5;
    GameBench::LearnerWorld world;
    const auto clock = GameBench::startHeadlessDirector();
    Director& director = Director::getSharedInstance();
    struct Census {
        long resident = 0;
        std::int64_t nodes = 0;
        std::int64_t characters = 0;
        std::int64_t events = 0;
        std::size_t textures = 0;
        std::size_t texts = 0;
    };
    const auto census = [] {
        return Census{residentKilobytes(),
                      LiveCounter<Node>::live(),
                      LiveCounter<Character>::live(),
                      LiveCounter<Event>::live(),
                      TextureCache::getSharedInstance().getTextureCount(),
                      TextImageCache::getSharedInstance().getCount()};
    };
    Census afterOne;
    Census atEnd;
    for (auto _ : state) {
        director.runWithScene(buildBusyLastLevel());
        for (int frame = 0; frame < kMinutes * kFramesAMinute; ++frame) {
            clock->advance(director.getAnimationInterval());
            director.mainLoop();
            if (frame + 1 == kFramesAMinute) {
                afterOne = census();
            }
        }
        atEnd = census();
    }
    state.counters["rss_mb_after_1min"] = static_cast<double>(afterOne.resident) / 1024.0;
    state.counters["growth_kb"] = static_cast<double>(atEnd.resident - afterOne.resident);
    state.counters["nodes_gained"] = static_cast<double>(atEnd.nodes - afterOne.nodes);
    state.counters["characters_gained"] = static_cast<double>(atEnd.characters - afterOne.characters);
    state.counters["events_gained"] = static_cast<double>(atEnd.events - afterOne.events);
    state.counters["textures_gained"] = static_cast<double>(atEnd.textures) - static_cast<double>(afterOne.textures);
    state.counters["texts_gained"] = static_cast<double>(atEnd.texts) - static_cast<double>(afterOne.texts);
    Director::resetSharedInstance();
    Clock::setCurrent(nullptr);
}
BENCHMARK(BM_LastLevelFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quorvane
