/*
 * Puts the story into the app's registries at start-up: screens by name in ScreenRegistry, scene
 * classes by name in SceneClassRegistry, frame and tip executors by their type strings, and hooks
 * through which the board and the base layer call back into the story. registerAll is the entry
 * point and runs each of the other steps once, in a fixed order. Control comes back later through
 * the installed hooks: a board's end or restart and a pause-panel restart all reach the shared
 * StoryController, which pops the running scene and pushes the next one. Row screens look up their
 * scene class only when opened, so classes registered after them are still found.
 */
#include "story/StoryRegistration.h"

#include <optional>

#include <spdlog/spdlog.h>

#include "board/VortleScene.h"
#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "data/reference/SeedStoreBuilder.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/FileLocations.h"
#include "shell/screens/QuorvaneLayerBase.h"
#include "shell/screens/ScreenRegistry.h"
#include "story/PromptForReplayingStory.h"
#include "story/SceneClassRegistry.h"
#include "story/SceneListReader.h"
#include "story/SpeechBubbleDemoLayer.h"
#include "story/StoryActionsDemoLayer.h"
#include "story/StoryController.h"
#include "story/StoryScene.h"
#include "story/TipDemoLayer.h"
#include "story/executors/AddLandExecutor.h"
#include "story/executors/AppearFromLeftAnimationExecutor.h"
#include "story/executors/AppearFromRightAnimationExecutor.h"
#include "story/executors/BattleAnimationExecutor.h"
#include "story/executors/BattleOfHammerAndRootAnimationExecutor.h"
#include "story/executors/BattleWithDarkFlyAnimationExecutor.h"
#include "story/executors/BattleWithPlatosAnimationExecutor.h"
#include "story/executors/BattleWithZazorareAnimationExecutor.h"
#include "story/executors/BlinkAnimationExecutor.h"
#include "story/executors/CaptureAnimationExecutor.h"
#include "story/executors/ChangeBackgroundMusicExecutor.h"
#include "story/executors/ChangeCharacterExecutor.h"
#include "story/executors/CollideAnimationExecutor.h"
#include "story/executors/ConsumeCandiesExecutor.h"
#include "story/executors/ConversationExecutor.h"
#include "story/executors/DisappearToLeftAnimationExecutor.h"
#include "story/executors/DisappearToRightAnimationExecutor.h"
#include "story/executors/FadeAnimationExecutor.h"
#include "story/executors/FlipAnimationExecutor.h"
#include "story/executors/FlyRandomlyAnimationExecutor.h"
#include "story/executors/GridMoveAnimationExecutor.h"
#include "story/executors/HypnotiseAnimationExecutor.h"
#include "story/executors/LandFallAnimationExecutor.h"
#include "story/executors/MoveRandomlyAnimationExecutor.h"
#include "story/executors/NavigatePortalAnimationExecutor.h"
#include "story/executors/PlayAnimationExecutor.h"
#include "story/executors/PlaySoundExecutor.h"
#include "story/executors/PortalAnimationExecutor.h"
#include "story/executors/PortalDefeatingAnimationExecutor.h"
#include "story/executors/PositionAnimationExecutor.h"
#include "story/executors/PushAnimationExecutor.h"
#include "story/executors/ResizeAnimationExecutor.h"
#include "story/executors/RotateAnimationExecutor.h"
#include "story/executors/SceneFrameExecutorBuilder.h"
#include "story/executors/SendCommandExecutor.h"
#include "story/executors/SetupExecutor.h"
#include "story/executors/ShockAnimationExecutor.h"
#include "story/executors/ShowImpactAnimationExecutor.h"
#include "story/executors/StingAnimationExecutor.h"
#include "story/executors/SuperJumpAnimationExecutor.h"
#include "story/executors/ThrowBranchesAnimationExecutor.h"
#include "story/executors/ThrowSingleHammerAnimationExecutor.h"
#include "story/executors/TimeDelayExecutor.h"
#include "story/executors/TongueAttackAnimationExecutor.h"
#include "story/executors/UnlockAchievementExecutor.h"
#include "story/executors/VododuzLandExecutor.h"
#include "story/executors/WaitForTouchExecutor.h"
#include "story/frames/FrameValue.h"
#include "story/speech/SpeechBubble.h"
#include "story/speech/SpeechDirection.h"
#include "story/tips/BoardTipRunner.h"
#include "story/tips/TipExecutorRegistry.h"
#include "story/tips/executors/CandyEquationsExecutor.h"
#include "story/tips/executors/EquationResultAnimateExecutor.h"
#include "story/tips/executors/EquationResultExecutor.h"
#include "story/tips/executors/GameConversationExecutor.h"
#include "story/tips/executors/HighlightCandiesIfRequiredExecutor.h"
#include "story/tips/executors/PlayVoiceExecutor.h"
#include "story/tips/executors/RuveduzInformationExecutor.h"
#include "story/tips/executors/WaitForMessageSyncExecutor.h"
#include "story/tips/executors/WhereToSeeCandyCountExecutor.h"
#include "story/tips/executors/WhereToSeeResultExecutor.h"
#include "story/tips/executors/WhereToSeeSettingExecutor.h"

namespace quorvane {

namespace {
// The scene list the seed store is built from.
constexpr const char* kSceneListPath = SeedStoreBuilder::kSceneListPath;

// Stores under `name` a factory with no captures; each call makes a new T behind a shared pointer.
// A frame whose type matches no registered name gets no executor, and StoryScene then skips that
// frame and keeps its cast.
template <class T>
void addExecutor(const char* name)
{
    SceneFrameExecutorBuilder::registry.add(name, [] { return std::make_shared<T>(); });
}

// Same as addExecutor, but into TipExecutorRegistry and keyed by the tip's bare type string.
template <typename T>
void addTip(const char* type)
{
    TipExecutorRegistry::registry.add(type, [] { return std::make_shared<T>(); });
}
} // namespace

// Eleven entries; a tip whose type is not among them has no executor in TipExecutorRegistry.
void StoryRegistration::registerTipExecutors()
{
    // The tips file names each by its type; the class is the type + "Executor".
    addTip<GameConversationExecutor>("GameConversation");
    addTip<CandyEquationsExecutor>("CandyEquations");
    addTip<EquationResultExecutor>("EquationResult");
    addTip<WhereToSeeCandyCountExecutor>("WhereToSeeCandyCount");
    addTip<WhereToSeeResultExecutor>("WhereToSeeResult");
    addTip<WhereToSeeSettingExecutor>("WhereToSeeSetting");
    addTip<RuveduzInformationExecutor>("RuveduzInformation");
    addTip<HighlightCandiesIfRequiredExecutor>("HighlightCandiesIfRequired");
    addTip<EquationResultAnimateExecutor>("EquationResultAnimate");
    addTip<WaitForMessageSyncExecutor>("WaitForMessageSync");
    addTip<PlayVoiceExecutor>("PlayVoice");
}

// Forty-six entries keyed by the full class name, suffix included, unlike the tip keys above; a
// story frame's type must spell one of these exactly for its executor to be built.
void StoryRegistration::registerStoryExecutors()
{
    addExecutor<SetupExecutor>("SetupExecutor");
    addExecutor<TimeDelayExecutor>("TimeDelayExecutor");
    addExecutor<WaitForTouchExecutor>("WaitForTouchExecutor");
    addExecutor<ChangeBackgroundMusicExecutor>("ChangeBackgroundMusicExecutor");
    addExecutor<PlaySoundExecutor>("PlaySoundExecutor");
    addExecutor<ChangeCharacterExecutor>("ChangeCharacterExecutor");
    addExecutor<SendCommandExecutor>("SendCommandExecutor");
    addExecutor<AddLandExecutor>("AddLandExecutor");
    addExecutor<ConsumeCandiesExecutor>("ConsumeCandiesExecutor");
    addExecutor<UnlockAchievementExecutor>("UnlockAchievementExecutor");
    addExecutor<ConversationExecutor>("ConversationExecutor");
    addExecutor<AppearFromRightAnimationExecutor>("AppearFromRightAnimationExecutor");
    addExecutor<AppearFromLeftAnimationExecutor>("AppearFromLeftAnimationExecutor");
    addExecutor<DisappearToRightAnimationExecutor>("DisappearToRightAnimationExecutor");
    addExecutor<DisappearToLeftAnimationExecutor>("DisappearToLeftAnimationExecutor");
    addExecutor<FadeAnimationExecutor>("FadeAnimationExecutor");
    addExecutor<CaptureAnimationExecutor>("CaptureAnimationExecutor");
    addExecutor<RotateAnimationExecutor>("RotateAnimationExecutor");
    addExecutor<BlinkAnimationExecutor>("BlinkAnimationExecutor");
    addExecutor<PositionAnimationExecutor>("PositionAnimationExecutor");
    addExecutor<ResizeAnimationExecutor>("ResizeAnimationExecutor");
    addExecutor<FlipAnimationExecutor>("FlipAnimationExecutor");
    addExecutor<NavigatePortalAnimationExecutor>("NavigatePortalAnimationExecutor");
    addExecutor<GridMoveAnimationExecutor>("GridMoveAnimationExecutor");
    addExecutor<PlayAnimationExecutor>("PlayAnimationExecutor");
    addExecutor<BattleAnimationExecutor>("BattleAnimationExecutor");
    addExecutor<PushAnimationExecutor>("PushAnimationExecutor");
    addExecutor<ThrowBranchesAnimationExecutor>("ThrowBranchesAnimationExecutor");
    addExecutor<ThrowSingleHammerAnimationExecutor>("ThrowSingleHammerAnimationExecutor");
    addExecutor<HypnotiseAnimationExecutor>("HypnotiseAnimationExecutor");
    addExecutor<PortalAnimationExecutor>("PortalAnimationExecutor");
    addExecutor<PortalDefeatingAnimationExecutor>("PortalDefeatingAnimationExecutor");
    addExecutor<BattleOfHammerAndRootAnimationExecutor>("BattleOfHammerAndRootAnimationExecutor");
    addExecutor<BattleWithDarkFlyAnimationExecutor>("BattleWithDarkFlyAnimationExecutor");
    addExecutor<BattleWithPlatosAnimationExecutor>("BattleWithPlatosAnimationExecutor");
    addExecutor<BattleWithZazorareAnimationExecutor>("BattleWithZazorareAnimationExecutor");
    addExecutor<CollideAnimationExecutor>("CollideAnimationExecutor");
    addExecutor<FlyRandomlyAnimationExecutor>("FlyRandomlyAnimationExecutor");
    addExecutor<LandFallAnimationExecutor>("LandFallAnimationExecutor");
    addExecutor<MoveRandomlyAnimationExecutor>("MoveRandomlyAnimationExecutor");
    addExecutor<ShockAnimationExecutor>("ShockAnimationExecutor");
    addExecutor<ShowImpactAnimationExecutor>("ShowImpactAnimationExecutor");
    addExecutor<StingAnimationExecutor>("StingAnimationExecutor");
    addExecutor<SuperJumpAnimationExecutor>("SuperJumpAnimationExecutor");
    addExecutor<TongueAttackAnimationExecutor>("TongueAttackAnimationExecutor");
    addExecutor<VododuzLandExecutor>("VododuzLandExecutor");
}

// Reads the scene list relative to the bundle root and turns it into (name, type) pairs through
// SceneListReader. An unreadable file is logged and yields an empty list, which leaves story mode
// with no row screens at all.
std::vector<std::pair<std::string, std::string>> StoryRegistration::readSceneListRows()
{
    const auto text = FileLocations::readFile(FileLocations::bundleRoot() / kSceneListPath);
    if (!text) {
        spdlog::error("The scene list {} cannot be read", kSceneListPath);
        return {};
    }
    return SceneListReader::read(*text, kSceneListPath);
}

// Worked case: a row (name N, type "StoryScene") adds screen N, whose factory calls
// SceneClassRegistry's create("StoryScene", N). registerAll mapped that type to StoryScene::scene,
// so opening N builds a story scene layer named N, which then loads the frames for N by that name.
void StoryRegistration::registerStoryRowScreens()
{
    // A C++17 lambda cannot capture structured bindings, and the row vector is a temporary that is
    // gone after the loop, so name and type are copied into each factory by init-capture.
    for (const auto& [name, type] : readSceneListRows()) {
        // The scene class is looked up when the screen opens, so classes
        // registered later (the board, the menus) are found.
        ScreenRegistry::registry.add(
            name, [name = name, type = type] { return SceneClassRegistry::registry.create(type, name); });
    }
}

// Links the board and the story in both directions: the board becomes a scene class that rows can
// name, and the board's hook slots receive story code that the board calls later.
void StoryRegistration::registerBoardHooks()
{
    // The board lies below the story: the story names its scene class and
    // fills its slots with the story controller, the tips and the speech bubble.
    SceneClassRegistry::registry.add(VortleScene::ScreenName,
                                     [](const std::string& name) { return VortleScene::scene(name); });
    // The mode-aware board factory, separate from the name-only class entry above; both build
    // through VortleScene::scene.
    SceneClassRegistry::boardScene.install([](const std::string& name, int mode, bool withInstructions) {
        return VortleScene::scene(name, mode, withInstructions);
    });
    // A finished board hands its scene name to the controller, which marks that row completed and
    // pushes what comes next, the same path a finished StoryScene takes.
    VortleScene::storySceneEnder.install(
        [](const std::string& sceneName) { StoryController::getSharedInstance().onEndScene(sceneName); });
    // A board restart keeps its mode and instruction flag: the controller's three-argument
    // onRestartScene pops the running scene and pushes a new board in that mode.
    VortleScene::storySceneRestarter.install([](const std::string& sceneName, int mode, bool withInstructions) {
        StoryController::getSharedInstance().onRestartScene(sceneName, mode, withInstructions);
    });
    // Each board gets its own BoardTipRunner, bound by reference to that board and owned through
    // the returned unique pointer.
    VortleScene::tipRunnerMaker.install(
        [](VortleScene& board) -> std::unique_ptr<TipRunner> { return std::make_unique<BoardTipRunner>(board); });
    // Board bubbles always use the narrate direction and the fixed "speech" argument; the text,
    // font, size, position, tag and final width pass through from the caller unchanged.
    VortleScene::speechBubbleMaker.install([](const std::string& text, const std::string& font, int fontSize,
                                              const Point& position, int tag,
                                              double finalWidth) -> std::shared_ptr<IconWithText> {
        return SpeechBubble::create(text, font, fontSize, position, "speech", tag, SpeechDirectionNarrate, finalWidth);
    });
}

// Order: the demo and prompt screens, the story scene class, story executors, tip executors, row
// screens, board hooks, then the pause-panel restarter.
void StoryRegistration::registerAll()
{
    auto& screens = ScreenRegistry::registry;
    screens.add(SpeechBubbleDemoLayer::ScreenName, &SpeechBubbleDemoLayer::scene);
    screens.add(TipDemoLayer::ScreenName, &TipDemoLayer::scene);
    screens.add(StoryActionsDemoLayer::ScreenName, &StoryActionsDemoLayer::scene);
    screens.add(PromptForReplayingStory::ScreenName, [] { return PromptForReplayingStory::scene(); });
    // Maps the type string "StoryScene" to StoryScene::scene, which builds a scene holding one
    // StoryScene layer named after the row.
    SceneClassRegistry::registry.add(StoryController::StorySceneClass, &StoryScene::scene);
    registerStoryExecutors();
    registerTipExecutors();
    // Row screens are added before the board hooks, yet they may name the board's class, because
    // the class is looked up only when the screen opens.
    registerStoryRowScreens();
    registerBoardHooks();
    // A restart from the pause panel of any layer built on QuorvaneLayerBase reaches the
    // controller's one-argument onRestartScene, which pops the running scene and pushes the
    // current one again.
    QuorvaneLayerBase::sceneRestarter.install(
        [](const std::string& layerName) { StoryController::getSharedInstance().onRestartScene(layerName); });
}

} // namespace quorvane
