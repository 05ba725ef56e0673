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

template <class T>
void registerExecutor(const char* name)
{
    SceneFrameExecutorBuilder::getSharedInstance().registerExecutor(name, [] { return std::make_shared<T>(); });
}

template <typename T>
void registerTip(const char* type)
{
    TipExecutorRegistry::getSharedInstance().registerExecutor(type, [] { return std::make_shared<T>(); });
}
} // namespace

void StoryRegistration::registerTipExecutors()
{
    // The tips file names each by its type; the class is the type + "Executor".
    registerTip<GameConversationExecutor>("GameConversation");
    registerTip<CandyEquationsExecutor>("CandyEquations");
    registerTip<EquationResultExecutor>("EquationResult");
    registerTip<WhereToSeeCandyCountExecutor>("WhereToSeeCandyCount");
    registerTip<WhereToSeeResultExecutor>("WhereToSeeResult");
    registerTip<WhereToSeeSettingExecutor>("WhereToSeeSetting");
    registerTip<RuveduzInformationExecutor>("RuveduzInformation");
    registerTip<HighlightCandiesIfRequiredExecutor>("HighlightCandiesIfRequired");
    registerTip<EquationResultAnimateExecutor>("EquationResultAnimate");
    registerTip<WaitForMessageSyncExecutor>("WaitForMessageSync");
    registerTip<PlayVoiceExecutor>("PlayVoice");
}

void StoryRegistration::registerStoryExecutors()
{
    registerExecutor<SetupExecutor>("SetupExecutor");
    registerExecutor<TimeDelayExecutor>("TimeDelayExecutor");
    registerExecutor<WaitForTouchExecutor>("WaitForTouchExecutor");
    registerExecutor<ChangeBackgroundMusicExecutor>("ChangeBackgroundMusicExecutor");
    registerExecutor<PlaySoundExecutor>("PlaySoundExecutor");
    registerExecutor<ChangeCharacterExecutor>("ChangeCharacterExecutor");
    registerExecutor<SendCommandExecutor>("SendCommandExecutor");
    registerExecutor<AddLandExecutor>("AddLandExecutor");
    registerExecutor<ConsumeCandiesExecutor>("ConsumeCandiesExecutor");
    registerExecutor<UnlockAchievementExecutor>("UnlockAchievementExecutor");
    registerExecutor<ConversationExecutor>("ConversationExecutor");
    registerExecutor<AppearFromRightAnimationExecutor>("AppearFromRightAnimationExecutor");
    registerExecutor<AppearFromLeftAnimationExecutor>("AppearFromLeftAnimationExecutor");
    registerExecutor<DisappearToRightAnimationExecutor>("DisappearToRightAnimationExecutor");
    registerExecutor<DisappearToLeftAnimationExecutor>("DisappearToLeftAnimationExecutor");
    registerExecutor<FadeAnimationExecutor>("FadeAnimationExecutor");
    registerExecutor<CaptureAnimationExecutor>("CaptureAnimationExecutor");
    registerExecutor<RotateAnimationExecutor>("RotateAnimationExecutor");
    registerExecutor<BlinkAnimationExecutor>("BlinkAnimationExecutor");
    registerExecutor<PositionAnimationExecutor>("PositionAnimationExecutor");
    registerExecutor<ResizeAnimationExecutor>("ResizeAnimationExecutor");
    registerExecutor<FlipAnimationExecutor>("FlipAnimationExecutor");
    registerExecutor<NavigatePortalAnimationExecutor>("NavigatePortalAnimationExecutor");
    registerExecutor<GridMoveAnimationExecutor>("GridMoveAnimationExecutor");
    registerExecutor<PlayAnimationExecutor>("PlayAnimationExecutor");
    registerExecutor<BattleAnimationExecutor>("BattleAnimationExecutor");
    registerExecutor<PushAnimationExecutor>("PushAnimationExecutor");
    registerExecutor<ThrowBranchesAnimationExecutor>("ThrowBranchesAnimationExecutor");
    registerExecutor<ThrowSingleHammerAnimationExecutor>("ThrowSingleHammerAnimationExecutor");
    registerExecutor<HypnotiseAnimationExecutor>("HypnotiseAnimationExecutor");
    registerExecutor<PortalAnimationExecutor>("PortalAnimationExecutor");
    registerExecutor<PortalDefeatingAnimationExecutor>("PortalDefeatingAnimationExecutor");
    registerExecutor<BattleOfHammerAndRootAnimationExecutor>("BattleOfHammerAndRootAnimationExecutor");
    registerExecutor<BattleWithDarkFlyAnimationExecutor>("BattleWithDarkFlyAnimationExecutor");
    registerExecutor<BattleWithPlatosAnimationExecutor>("BattleWithPlatosAnimationExecutor");
    registerExecutor<BattleWithZazorareAnimationExecutor>("BattleWithZazorareAnimationExecutor");
    registerExecutor<CollideAnimationExecutor>("CollideAnimationExecutor");
    registerExecutor<FlyRandomlyAnimationExecutor>("FlyRandomlyAnimationExecutor");
    registerExecutor<LandFallAnimationExecutor>("LandFallAnimationExecutor");
    registerExecutor<MoveRandomlyAnimationExecutor>("MoveRandomlyAnimationExecutor");
    registerExecutor<ShockAnimationExecutor>("ShockAnimationExecutor");
    registerExecutor<ShowImpactAnimationExecutor>("ShowImpactAnimationExecutor");
    registerExecutor<StingAnimationExecutor>("StingAnimationExecutor");
    registerExecutor<SuperJumpAnimationExecutor>("SuperJumpAnimationExecutor");
    registerExecutor<TongueAttackAnimationExecutor>("TongueAttackAnimationExecutor");
    registerExecutor<VododuzLandExecutor>("VododuzLandExecutor");
}

std::vector<std::pair<std::string, std::string>> StoryRegistration::readSceneListRows()
{
    const auto text = FileLocations::readFile(FileLocations::bundleRoot() / kSceneListPath);
    if (!text) {
        spdlog::error("The scene list {} cannot be read", kSceneListPath);
        return {};
    }
    return SceneListReader::read(*text, kSceneListPath);
}

void StoryRegistration::registerStoryRowScreens()
{
    for (const auto& [name, type] : readSceneListRows()) {
        // The scene class is looked up when the screen opens, so classes
        // registered later (the board, the menus) are found.
        ScreenRegistry::getSharedInstance().registerScreen(name, [name = name, type = type] {
            return SceneClassRegistry::getSharedInstance().createScene(type, name);
        });
    }
}

void StoryRegistration::registerBoardHooks()
{
    // The board lies below the story: the story names its scene class and
    // fills its hooks into the story controller and the speech bubble.
    auto& classes = SceneClassRegistry::getSharedInstance();
    classes.registerSceneClass(VortleScene::ScreenName,
                               [](const std::string& name) { return VortleScene::scene(name); });
    classes.registerBoardScene([](const std::string& name, int mode, bool withInstructions) {
        return VortleScene::scene(name, mode, withInstructions);
    });
    VortleScene::Hooks& hooks = VortleScene::hooks();
    hooks.endScene = [](const std::string& sceneName) { StoryController::getSharedInstance().onEndScene(sceneName); };
    hooks.restartScene = [](const std::string& sceneName, int mode, bool withInstructions) {
        StoryController::getSharedInstance().onRestartScene(sceneName, mode, withInstructions);
    };
    hooks.makeTipRunner = [](VortleScene& board) -> std::unique_ptr<TipRunner> {
        return std::make_unique<BoardTipRunner>(board);
    };
    hooks.makeSpeechBubble = [](const std::string& text, const std::string& font, int fontSize, const Point& position,
                                int tag, double finalWidth) -> std::shared_ptr<IconWithText> {
        return SpeechBubble::create(text, font, fontSize, position, "speech", tag, SpeechDirectionNarrate, finalWidth);
    };
}

void StoryRegistration::registerAll()
{
    auto& screens = ScreenRegistry::getSharedInstance();
    screens.registerScreen(SpeechBubbleDemoLayer::ScreenName, &SpeechBubbleDemoLayer::scene);
    screens.registerScreen(TipDemoLayer::ScreenName, &TipDemoLayer::scene);
    screens.registerScreen(StoryActionsDemoLayer::ScreenName, &StoryActionsDemoLayer::scene);
    screens.registerScreen(PromptForReplayingStory::ScreenName, [] { return PromptForReplayingStory::scene(); });
    SceneClassRegistry::getSharedInstance().registerSceneClass(StoryController::StorySceneClass, &StoryScene::scene);
    registerStoryExecutors();
    registerTipExecutors();
    registerStoryRowScreens();
    registerBoardHooks();
    QuorvaneLayerBase::setSceneRestarter(
        [](const std::string& layerName) { StoryController::getSharedInstance().onRestartScene(layerName); });
}

} // namespace quorvane
