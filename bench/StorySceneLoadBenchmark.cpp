// Story scene load: reading and parsing a scene's frame file, and entering
// the story scene (stage, land, frames, the Setup frame's cast, up to the
// first blocking frame), on the largest shipped scene file and on a long
// made-up one of 400 frames with the full cast. Skeleton characters stand in
// for the roster where no roster class is registered.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "BenchFolder.h"
#include "characters/CharacterFactory.h"
#include "characters/LifeStatus.h"
#include "characters/SkeletonCharacter.h"
#include "characters/animation/AnimationType.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/startup/ShellServices.h"
#include "story/StoryCharacterFactory.h"
#include "story/StoryRegistration.h"
#include "story/StoryScene.h"
#include "story/frames/FrameDataBuilder.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Stem of the made-up scene's file, written into the bundle's storyScenes folder;
// largestShippedScene skips it so the shipped case never picks it, and the Setting destructor
// deletes it again.
constexpr const char* kLongScene = "BenchLongStoryScene";
// Frames in the long scene: the Setup frame, then frames i = 1 to 399, whose kind is chosen by i %
// 4, so the four kinds take turns and each comes about 100 times.
constexpr int kLongSceneFrames = 400;

// Pairs of class name and skeleton name; each class that is not already registered gets a skeleton
// character built from the second name.
const std::vector<std::pair<const char*, const char*>> kCast = {
    {"Dovu", "dovu"},
    {"Dextra", "dextra"},
    {"TikTok", "tiktok"},
    {"Zazorare", "zazorare"},
    {"Tentacly", "tentacly"},
    {"Vododuz", "vododuz"},
    {"Treevil", "treevil"},
    {"DarkFly", "fly_minion"},
    {"Hypno", "hypno"},
    {"Platos", "platos"},
    {"Darkagon", "darkagon"},
    {"Shield", "shield"},
    {"TeleportLight", "teleport_light"},
    {"DarkMagician", "dark_magician"},
    {"WhiteMagician", "white_magician"},
    {"Portal", "portal"},
};

std::shared_ptr<Character> makeSkeleton(const std::string& skeleton)
{
    auto character = std::make_shared<SkeletonCharacter>();
    character->setName(skeleton);
    character->addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    character->onAfterInit();
    return character;
}

fs::path bundleRoot()
{
    // The bundle sits beside the executable's folder: a binary at /r/build/bench/x, through
    // /proc/self/exe, gives /r/build/bundle.
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bundle";
}

// The long scene: the full cast, then conversations, delays and taps.
void writeLongScene()
{
    // The Setup frame is frame 0 and places the cast; every later frame is appended with a leading
    // comma, so the text stays one JSON array.
    std::string text = R"([{"type": "Setup", "characters": [{"name": "Dovu", "positionX": 1, "positionY": 3},
        {"name": "Dextra"}, {"name": "TikTok"}, {"name": "Shield"}, {"name": "TeleportLight"},
        {"name": "DarkMagician"}, {"name": "WhiteMagician"}, {"name": "SpeechBubbles"}, {"name": "ImpactSprite"},
        {"name": "WarHammer"}, {"name": "InputPortal"}, {"name": "OutputPortal"},
        {"name": "InputPortals", "count": 2, "positions": [[1, 3, 2], [4, 3, 2]]}]})";
    for (int i = 1; i < kLongSceneFrames; ++i) {
        switch (i % 4) {
        case 0:
            text += R"(, {"type": "TimeDelay", "inSeconds": 0.5, "isBlocking": true})";
            break;
        case 1:
            text += R"(, {"type": "Conversation", "character": "Dextra", "direction": "Right-Down",
                "text": "Dovu! Something is pulling me away, please help me!", "voices": ["dextra/line.aac"],
                "isBlocking": true})";
            break;
        case 2:
            text += R"(, {"type": "PlaySound", "file": "effects/pop.aac"})";
            break;
        default:
            text += R"(, {"type": "WaitForTouch", "isBlocking": true})";
            break;
        }
    }
    text += "]";
    // Written into the bundle itself, so the scene is found by name as a shipped one is; the
    // temporary stream is flushed and closed at the end of the statement.
    std::ofstream(bundleRoot() / "Assets/json/storyScenes" / (std::string(kLongScene) + ".json")) << text;
}

// The largest scene file the game ships.
std::string largestShippedScene()
{
    // Stays empty if the folder holds no file but the long scene.
    std::string name;
    std::uintmax_t largest = 0;
    for (const auto& entry : fs::directory_iterator(bundleRoot() / "Assets/json/storyScenes")) {
        const std::string stem = entry.path().stem().string();
        // The strict comparison keeps the first of several equal-sized files, in directory order.
        if (stem != kLongScene && entry.file_size() > largest) {
            largest = entry.file_size();
            name = stem;
        }
    }
    return name;
}

struct Setting {
    Setting()
    {
        spdlog::set_level(spdlog::level::err);
        FileLocations::setBundleRoot(bundleRoot());
        FileLocations::setDocumentsDirectory(folder.path());
        FileLocations::setTemporaryDirectory(folder.path());
        UserDefaults::resetStandardForTesting();
        ShellServices::install();
        AudioEngine::resetSharedInstanceForTesting();
        StoryRegistration::registerAll();
        for (const auto& [className, skeleton] : kCast) {
            std::string file = skeleton;
            // Classes that registerAll already registered keep their own; only missing ones get a
            // skeleton, in both factories, and the story factory's int argument is ignored.
            if (!CharacterFactory::registry.contains(className)) {
                CharacterFactory::registry.add(className, [file] { return makeSkeleton(file); });
                StoryCharacterFactory::registry.add(className, [file](int) { return makeSkeleton(file); });
            }
        }
        writeLongScene();
    }
    // Runs when the static instance is destroyed at process exit, taking the long scene out of the
    // bundle.
    ~Setting() { fs::remove(bundleRoot() / "Assets/json/storyScenes" / (std::string(kLongScene) + ".json")); }

    // Members are built before the constructor body runs, so folder.path() is ready when the body
    // sets the directories.
    BenchFolder folder;
};

Setting& setting()
{
    // Built on first use by whichever benchmark runs first and shared by the rest, so the setup
    // runs once a process.
    static Setting instance;
    return instance;
}

std::string sceneFor(const benchmark::State& state)
{
    // 0 picks the shipped file; any other value picks the made-up one.
    return state.range(0) == 0 ? largestShippedScene() : std::string(kLongScene);
}

// range(0): 0 the largest shipped file, 1 the long made-up one.
void BM_StoryFrameParsing(benchmark::State& state)
{
    setting();
    const std::string name = sceneFor(state);
    std::size_t frames = 0;
    for (auto _ : state) {
        // The file is read and parsed in every iteration; only the last count is reported.
        frames = FrameDataBuilder::getSharedInstance().buildForSceneName(name).size();
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_StoryFrameParsing)->ArgName("long")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// range(0) as above; range(1): 1 with the texture cache emptied before each
// entry (pictures decoded again), 0 with it warm (a re-entered scene).
void BM_StorySceneEnter(benchmark::State& state)
{
    setting();
    const std::string name = sceneFor(state);
    // A fresh director on a 1024x768 headless back end, with an empty base scene for each pop to
    // return to.
    Director::resetSharedInstance();
    Director& director = Director::getSharedInstance();
    director.setBackend(HeadlessBackend::create(1024, 768));
    director.runWithScene(SceneNode::create());
    for (auto _ : state) {
        // The cache is emptied with the timing paused, so only the decoding this causes on entry
        // is timed.
        if (state.range(1) != 0) {
            state.PauseTiming();
            TextureCache::getSharedInstance().removeAllTextures();
            state.ResumeTiming();
        }
        auto scene = StoryScene::scene(name);
        director.pushScene(scene);
        // The push is queued; applying it here makes the entry happen inside the timed part, while
        // leaving the scene is paused.
        director.applyPendingSceneChange();
        state.PauseTiming();
        director.popScene();
        director.applyPendingSceneChange();
        state.ResumeTiming();
    }
    // So a later benchmark starts with a new director.
    Director::resetSharedInstance();
}
BENCHMARK(BM_StorySceneEnter)
    ->ArgNames({"long", "cold"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvane
