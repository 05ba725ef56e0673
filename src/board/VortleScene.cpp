// The board scene's stage: making the engine scene (one board, or two
// turned halves), entering and leaving, the settings button and skill
// filter, the loading message box, restarting, and the turned background of
// a split-screen half. Building, touches, eating and the clock live in the
// VortleScene*.cpp files beside this one.
#include "board/VortleScene.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "board/GameBoardDetail.h"
#include "board/NoTipsRunner.h"
#include "board/PlayStrategy.h"
#include "board/PlayStrategyFactory.h"
#include "board/RoundLearner.h"
#include "board/SceneStrategy.h"
#include "board/SplitScreenMultiplayerHelper.h"
#include "board/TipRunner.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/services/AnalyticsSink.h"
#include "data/settings/QuorvaneConfiguration.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/app/ProgressHUD.h"
#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainQueue.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {
constexpr const char* GameStartKey = "vortleGameStart";
constexpr const char* SkillFilterKey = "vortleSkillFilter";
} // namespace

void VortleScene::resetSlots()
{
    speechBubbleMaker.reset();
    tipRunnerMaker.reset();
    storySceneEnder.reset();
    storySceneRestarter.reset();
    skillFilterMaker.reset();
}

std::shared_ptr<SceneNode> VortleScene::scene(const std::string& name)
{
    return scene(name, GameBoardDetail::ModeStory);
}

std::shared_ptr<SceneNode> VortleScene::scene(const std::string& name, int mode)
{
    return scene(name, mode, true);
}

std::shared_ptr<SceneNode> VortleScene::scene(const std::string& name, int mode, bool withInstructions)
{
    auto detail = GameBoardDetail::create();
    detail->setMode(mode);
    return scene(name, std::move(detail), withInstructions);
}

std::shared_ptr<SceneNode> VortleScene::scene(const std::string& name, std::shared_ptr<GameBoardDetail> detail)
{
    return scene(name, std::move(detail), true);
}

std::shared_ptr<SceneNode> VortleScene::scene(const std::string& name, std::shared_ptr<GameBoardDetail> detail,
                                              bool withInstructions)
{
    if (!detail) {
        detail = GameBoardDetail::create();
    }
    auto engineScene = SceneNode::create();
    auto first = createLayer(name, *engineScene, PlayerLayerAngle, detail, BoardLayerTag);
    first->setInstructions(withInstructions);
    if (detail->mode() == GameBoardDetail::ModeSplitScreen) {
        SplitScreenMultiplayerHelper::addSecondHalf(name, *engineScene, *first);
    }
    return engineScene;
}

std::shared_ptr<VortleScene> VortleScene::createLayer(const std::string& name, SceneNode& parent, int angle,
                                                      std::shared_ptr<GameBoardDetail> detail, std::int64_t tag)
{
    auto layer = std::make_shared<VortleScene>();
    layer->setName(name);
    layer->setShowSkillFilterOnStart(false);
    const bool splitScreen = detail && detail->mode() == GameBoardDetail::ModeSplitScreen;
    if (detail) {
        RoundLearner::seatIn(*detail);
    }
    layer->setPlayStrategy(PlayStrategyFactory::sharedInstance().getPlayStrategyBy(std::move(detail)));
    layer->setInstructions(false);
    parent.addChild(layer, BoardLayerZ, tag);
    if (splitScreen) {
        shrinkAndRotate(*layer, angle);
    }
    return layer;
}

void VortleScene::shrinkAndRotate(VortleScene& layer, int angle)
{
    const Size& win = layer.getWinSize();
    if (win.height <= 0.0) {
        return;
    }
    // Half the width across and the whole height along the turned board, so
    // wider screens than 4:3 do not overflow the half.
    layer.setScale(std::min(win.width / (2.0 * win.height), win.height / win.width));
    layer.setPosition(Point{win.width * (angle > 0 ? 0.25 : 0.75), win.height * 0.5});
    layer.setAnchorPoint(Point{0.5, 0.5});
    layer.setRotation(angle);
}

std::shared_ptr<SceneNode> VortleScene::practiceScreen()
{
    RoundLearner::logInGuestIfNobodyIs(GuestLogin, GuestGrade);
    return scene(ScreenName, GameBoardDetail::ModePractice);
}

VortleScene::VortleScene() = default;

VortleScene::~VortleScene() = default;

// --- stage ---

void VortleScene::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    // Every entrance (also the return from a pushed chooser or skill
    // filter) lays the fixed furniture again; only the first one starts the
    // round, further down.
    resetRoundState();
    if (!strategy) {
        return;
    }
    const auto level = strategy->getCurrentSceneStrategy();
    if (!level) {
        return;
    }
    AnalyticsSink::current().logAnalyticsEventWithCategory(AnalyticsGameCategory, AnalyticsStartAction, getName());
    initializeVariables(*level);
    setupPauseButton();
    addImpactIcon();
    stopIntroMusic();
    playBackgroundMusic(level->getGameBackgroundMusic());
    strategy->setController(sharedAs<VortleScene>());
    setupBackground(level->getGameBackground(), BackgroundModeStretch);
    // A runner that is still live keeps its place in the tips; one told of
    // an exit is made anew, as the board is entered again.
    if (!tipRunner || tipRunnerExited) {
        tipRunner = tipRunnerMaker ? tipRunnerMaker(*this) : nullptr;
        if (!tipRunner) {
            tipRunner = std::make_unique<NoTipsRunner>(*this, attemptCount());
        }
        tipRunnerExited = false;
    }
    // The runner's count, which takes a board without instructions as one
    // more attempt, so the button shows as the tips of that attempt expect.
    addSettingsButton(tipRunner->getAttempt());
    // A layer that enters again does not start its round again.
    if (!isInitialized) {
        strategy->onEnter();
    }
    isInitialized = true;
    // On an engine timer, so the filter waits while the director is paused
    // and opens over a board that has entered.
    if (showSkillFilterOnStart) {
        showSkillFilterOnStart = false;
        const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
        scheduleOnce(
            SkillFilterKey,
            [weak](double) {
                if (auto self = weak.lock()) {
                    self->showSkillFilter();
                }
            },
            SkillFilterDelay);
    }
}

void VortleScene::resetRoundState()
{
    startTime = static_cast<std::int64_t>(Clock::current().now());
    scaffoldTime = 0;
    currentResultIndex = 0;
    gameOver = false;
    currentMistakeSoundIndex = 0;
    highlightedCandyWithText.reset();
    lastNResults.fill(0);
}

void VortleScene::initializeVariables(const SceneStrategy& level)
{
    if (const auto& detail = strategy->gameBoardDetail()) {
        detail->initializeCountTimeIfRequired(level.getTimeInSeconds());
    }
    scoreMultiplier = QuorvaneConfiguration::getSharedInstance().scoreMultiplier();
    lastFewSeconds = QuorvaneConfiguration::getSharedInstance().lastFewSeconds();
}

void VortleScene::addImpactIcon()
{
    auto impact = Sprite::create(ImpactMaskImage);
    impact->setOpacity(0.0);
    addChild(impact, ImpactIconZ, ImpactIconTag);
}

int VortleScene::attemptCount() const
{
    const auto studentId = strategy ? strategy->getStudentId() : std::nullopt;
    const int stored = studentId ? StudentScene::fetchCountOfAttemptsFor(*studentId) : 0;
    // As the coach tips count: a board without instructions is one more try.
    return stored + (instructions ? 0 : 1);
}

void VortleScene::addSettingsButton(int attempt)
{
    if (!strategy->isSettingsButtonToBeAdded()) {
        return;
    }
    const auto exitButton = getExitButton();
    const Size& win = getWinSize();
    Point at{win.width * 0.1, win.height * 0.9};
    if (exitButton) {
        at = Point{exitButton->getPosition().x
                       + exitButton->getContentSize().width * SettingsButtonSpacing * exitButton->getScaleX(),
                   exitButton->getPosition().y};
    }
    auto button = IconWithText::create("", "", 0, at, static_cast<int>(SettingsButtonWidgetTag), Color::black(),
                                       SettingsButtonIcon, SettingsButtonPath);
    const double iconWidth = button->getIconSprite() ? button->getIconSprite()->getContentSize().width : 0.0;
    const double divisor = QuorvaneUtil::getSharedInstance().isIpad() ? TabletSettingsDivisor : PhoneSettingsDivisor;
    button->updateIconScale(iconWidth > 0.0 ? win.width / (iconWidth * divisor) : 1.0, 1.0);
    button->updateIconOpacity(static_cast<double>(strategy->getSettingsButtonOpacityFor(attempt)) / MaxOpacityByte,
                              0.0);
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    button->setTouchSelectorTarget(sharedAs<VortleScene>());
    button->setTouchToggleSelector([weak](const std::any&, int state) {
        if (auto self = weak.lock()) {
            self->showSummarySkillFilter(state);
        }
    });
    // Icon and label keep the widget's tag 5580; the board finds the button by 4732.
    addChild(button, SettingsButtonZ, SettingsButtonTag);
}

void VortleScene::showSummarySkillFilter(int touchState)
{
    Director& director = Director::getSharedInstance();
    if (director.isPaused() || touchState != 1) {
        return;
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    Node* engineScene = Node::getParent();
    if (!skillFilterMaker) {
        spdlog::info("No skill filter to show on the board");
        return;
    }
    if (!engineScene || engineScene->getChildByTag(SkillFilterTag)) {
        return;
    }
    const auto studentId = strategy ? strategy->getStudentId() : std::nullopt;
    const auto student = studentId ? Student::findByEntityId(*studentId) : nullptr;
    auto filter = skillFilterMaker(studentId.value_or(0), student ? student->login().value_or("") : "", Point{0.0, 0.0},
                                   getWinSize());
    if (filter.view) {
        // The summary covers the board; a loading message would lie over it.
        hideHud();
        director.pause();
        engineScene->addChild(filter.view, SkillFilterZ, SkillFilterTag);
        // After the message has gone, so the summary's snapshot of the
        // board does not hold it either.
        if (filter.open) {
            MainQueue::getSharedInstance().async(std::move(filter.open));
        }
    }
}

bool VortleScene::showSkillFilter()
{
    if (!strategy || !strategy->isSettingsButtonToBeAdded()) {
        return false;
    }
    showSummarySkillFilter(1);
    return true;
}

void VortleScene::onExit()
{
    if (strategy) {
        strategy->onBeforeExit();
    }
    // Kept until the layer goes: the exit may come from inside the runner.
    if (tipRunner) {
        tipRunner->onBeforeExit();
        tipRunnerExited = true;
    }
    // A board that leaves before its build or its filter must not build or
    // open one on a stage that is no longer its own.
    unschedule(CountDownKey);
    parameters.clear();
    hideHud();
    unschedule(GameStartKey);
    unschedule(SkillFilterKey);
    tiles.clear();
    QuorvaneActLayerBase::onExit();
}

void VortleScene::addCharactersAndBeginGame(bool begin)
{
    if (!begin) {
        return;
    }
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    scheduleOnce(
        GameStartKey,
        [weak](double) {
            if (auto self = weak.lock()) {
                self->callGameInit4FirstTime();
            }
        },
        GameStartDelay);
    const auto level = currentLevel();
    const bool monster = level && level->getWorldPathPrefix() == MonsterWorld;
    setupHudWithMessage(monster ? MonsterLoadingMessage : OtherLoadingMessage);
}

void VortleScene::initGame(bool firstTime, const std::any& sender)
{
    QuorvaneActLayerBase::initGame(firstTime, sender);
    clearFloatingSprites();
    tiles.clear();
    parameters.clear();
    if (strategy) {
        strategy->onInitGame();
    }
}

void VortleScene::onRestartClicked(Node*)
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    restartGame();
}

void VortleScene::restartGame()
{
    restartGameWithInstructions(true);
}

void VortleScene::restartGameWithInstructions(bool withInstructions)
{
    Director& director = Director::getSharedInstance();
    director.resume();
    const int mode = strategy && strategy->gameBoardDetail() ? strategy->gameBoardDetail()->mode() : 0;
    // The new board keeps this layer's name, so a story level restarts as itself.
    if (storySceneRestarter) {
        storySceneRestarter(getName(), mode, withInstructions);
    } else {
        director.replaceScene(scene(getName(), mode, withInstructions));
    }
    removeFromParentAndCleanup(true);
}

void VortleScene::removeUIViewControls()
{
    QuorvaneActLayerBase::removeUIViewControls();
    hideHud();
}

void VortleScene::setupHudWithMessage(const std::string& message)
{
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    const auto holder = hudHolder;
    MainQueue::getSharedInstance().async([weak, holder, message] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        if (*holder) {
            (*holder)->hide();
        }
        auto box = ProgressHUD::create(message);
        box->setMargin(HudMargin);
        box->setYOffset(self->getWinSize().height * HudYOffsetShare);
        box->setRotation(self->Node::getRotation());
        box->show();
        *holder = box;
    });
}

void VortleScene::hideHud()
{
    // The box is reached through its holder, so a board that is gone by the
    // time the job runs still takes its box down.
    const auto holder = hudHolder;
    MainQueue::getSharedInstance().async([holder] {
        if (*holder) {
            (*holder)->hide();
            holder->reset();
        }
    });
}

std::shared_ptr<const SceneStrategy> VortleScene::currentLevel() const
{
    return strategy ? strategy->getCurrentSceneStrategy() : nullptr;
}

std::shared_ptr<SoundSource> VortleScene::playSound(const std::string& file)
{
    return QuorvaneLayerBase::playSound(file);
}

void VortleScene::playBackgroundMusic(const std::string& track)
{
    QuorvaneLayerBase::playBackgroundMusic(track);
}

std::shared_ptr<Character> VortleScene::getBadCharacter() const
{
    return strategy ? strategy->getBadCharacter() : nullptr;
}

std::shared_ptr<Node> VortleScene::getOverlay() const
{
    return strategy ? strategy->getOverlay() : nullptr;
}

void VortleScene::setupBackground(const std::string& file, int mode)
{
    Node* engineScene = Node::getParent();
    const double angle = getRotation();
    if (angle == 0.0 || !engineScene) {
        QuorvaneActLayerBase::setupBackground(file, mode);
        return;
    }
    // Entered again (after the chooser): the old picture makes way.
    if (const auto& old = getBackground(); old && old->getParent()) {
        old->removeFromParentAndCleanup(true);
    }
    auto picture = Sprite::create(file);
    const Size size = picture->getContentSize();
    const Size& win = getWinSize();
    if (size.width > 0.0 && size.height > 0.0 && win.width > 0.0 && win.height > 0.0) {
        // Stretched to the window, then turned into a half: H across, W/2 along.
        picture->setScaleX(win.width / size.width * (win.height / win.width));
        picture->setScaleY(win.height / size.height * (win.width / win.height * 0.5));
    }
    picture->setRotation(angle);
    picture->setPosition(Point{win.width * 0.25 * (angle < 0.0 ? 3.0 : 1.0), win.height * 0.5});
    setBackground(picture);
    engineScene->addChild(picture, GameController::BackgroundZ);
}

} // namespace quorvane
