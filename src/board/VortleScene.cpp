#include "board/VortleScene.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <set>
#include <stdexcept>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "board/CandyCounter.h"
#include "board/GameBoardDetail.h"
#include "board/NoTipsRunner.h"
#include "board/PlaceholderResultLayer.h"
#include "board/PlayStrategy.h"
#include "board/PlayStrategyFactory.h"
#include "board/ResultLayer.h"
#include "board/RoundLearner.h"
#include "board/SceneStrategy.h"
#include "board/SplitScreenMultiplayerHelper.h"
#include "board/TipRunner.h"
#include "characters/Character.h"
#include "characters/CharacterFactory.h"
#include "characters/events/Event.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "characters/powers/NotifySceneOnMoveEventHandler.h"
#include "data/model/ResultSubType.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/names/EventNames.h"
#include "data/services/AnalyticsSink.h"
#include "data/settings/QuorvaneConfiguration.h"
#include "data/util/QuorvaneRandom.h"
#include "data/util/QuorvaneUtil.h"
#include "equations/Equation.h"
#include "equations/EquationSummary.h"
#include "equations/GridEquationMapper.h"
#include "equations/Log.h"
#include "equations/SkillTypeValues.h"
#include "equations/generators/EquationGenerator.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "equations/generators/EquationGenerators.h"
#include "equations/generators/PatternDetail.h"
#include "platform/app/ProgressHUD.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Touch.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/RemoveSelf.h"
#include "platform/engine/actions/ScaleTo.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/effects/Weather.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/IconWithText.h"
#include "shell/widgets/TextPlate.h"

namespace quorvane {

namespace {
constexpr const char* GameStartKey = "vortleGameStart";
constexpr const char* SkillFilterKey = "vortleSkillFilter";

// The leading whole number of a text ("3 OR 5" gives 3), 0 without one.
std::int32_t leadingInteger(const std::string& text)
{
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// A skeleton's drawn height; other nodes by their bounding box.
double heightOf(const Node& node)
{
    if (const auto* skeleton = dynamic_cast<const SkeletonNode*>(&node)) {
        return skeleton->boundingBox().size.height;
    }
    return node.getBoundingBox().size.height;
}

bool isCandyPicture(std::int32_t index)
{
    return index >= 0 && index <= VortleScene::LastCandyPicture;
}
} // namespace

VortleScene::Hooks& VortleScene::hooks()
{
    static Hooks installed;
    return installed;
}

// --- engine scenes ---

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
    if (!tipRunner || tipRunnerExited) {
        tipRunner = hooks().makeTipRunner ? hooks().makeTipRunner(*this) : nullptr;
        if (!tipRunner) {
            tipRunner = std::make_unique<NoTipsRunner>(*this, attemptCount());
        }
        tipRunnerExited = false;
    }
    // The runner's count, which takes a board without instructions as one
    // more attempt, so the button shows as the tips of that attempt expect.
    addSettingsButton(tipRunner->getAttempt());
    if (!isInitialized) {
        strategy->onEnter();
    }
    isInitialized = true;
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
    if (!hooks().makeSkillFilter) {
        spdlog::info("No skill filter to show on the board");
        return;
    }
    if (!engineScene || engineScene->getChildByTag(SkillFilterTag)) {
        return;
    }
    const auto studentId = strategy ? strategy->getStudentId() : std::nullopt;
    const auto student = studentId ? Student::findByEntityId(*studentId) : nullptr;
    auto view = hooks().makeSkillFilter(studentId.value_or(0), student ? student->login().value_or("") : "",
                                        Point{0.0, 0.0}, getWinSize());
    if (view) {
        director.pause();
        engineScene->addChild(view, SkillFilterZ, SkillFilterTag);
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
    if (hooks().restartScene) {
        hooks().restartScene(getName(), mode, withInstructions);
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

// --- message box ---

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

// --- land, characters, header ---

std::shared_ptr<const SceneStrategy> VortleScene::currentLevel() const
{
    return strategy ? strategy->getCurrentSceneStrategy() : nullptr;
}

void VortleScene::initializeGridAndCharacters()
{
    const auto level = currentLevel();
    if (!level) {
        throw std::runtime_error("no level for the board");
    }
    createGrid(*level);
    strategy->addCharacters();
    if (const auto player = strategy->getGoodCharacter()) {
        player->addPower(NotifySceneOnMoveEventHandler::ClassName);
    }
}

void VortleScene::createGrid(const SceneStrategy& level)
{
    const int rows = std::clamp(strategy->getMaxRows(), 1, GridCellInfoRows);
    const std::string world = level.getWorldPathPrefix();
    landGrid = std::make_shared<LandGrid>(rows, BoardColumns, topOverhead(), bottomOverhead(), false, world,
                                          static_cast<float>(rows));
    const int endIndex = world == MagicWorld
        ? MagicLandEndIndex
        : QuorvaneRandom::getSharedInstance().randomBetween(0, HighestLandEndIndex);
    landGrid->addToParent(*this, 0, endIndex, rows);
    Weather::addWeather(*this, getBackground());
    addDiamondFireIfRequired(level);
}

void VortleScene::addDiamondFireIfRequired(const SceneStrategy& level)
{
    if (level.getWorldPathPrefix() != MagicWorld) {
        return;
    }
    const Size& win = getWinSize();
    const std::array<Point, 3> places{Point{win.width * 3.0 / 5.0, 0.0}, Point{win.width / 6.0, win.height * 0.28},
                                      Point{win.width * 6.0 / 7.0, win.height * 4.0 / 5.0}};
    for (std::size_t index = 0; index < places.size(); ++index) {
        auto fire = CharacterFactory::getSharedInstance().create(DiamondFireClass);
        if (!fire) {
            return;
        }
        if (const auto root = fire->getRootNode()) {
            const double height = heightOf(*root) / std::max(root->getScaleY(), 1e-9);
            if (height > 0.0) {
                root->setScale(win.height / DiamondFireHeightDivisor / height);
            }
            if (index == 1) {
                root->setRotation(SecondDiamondFireRotation);
            }
        }
        fire->setPosition(places[index]);
        fire->addToParent(*this, DiamondFireZ);
    }
}

void VortleScene::addHeaderLabels()
{
    const Size& win = getWinSize();
    const auto exitButton = getExitButton();
    const double headerY = exitButton ? exitButton->getPosition().y : win.height * 0.93;
    prompt = Label::create("", FontUtil::headerFont(), FontUtil::largeFontSize());
    prompt->setColor(Color::white());
    prompt->setOpacity(PromptOpacity);
    prompt->setPosition(Point{win.width * 0.5, headerY});
    addChild(prompt, PromptLabelZ, PromptLabelTag);

    timer = Label::create("", FontUtil::timerFont(), FontUtil::largeFontSize());
    timer->setColor(Color::fromBytes(TimerColorBytes[0], TimerColorBytes[1], TimerColorBytes[2]));
    timer->setOpacity(TimerOpacity);
    timer->setPosition(Point{win.width * TimerXShare, headerY});
    addChild(timer, TimerLabelZ, TimerLabelTag);
    showTime();

    const double promptX = prompt->getPosition().x;
    const double gap = (timer->getPosition().x - promptX) * 0.5;
    if (strategy->isCandyCounterForOpponentVisible()) {
        opponentCounter =
            strategy->buildCandiesEatenLabel(promptX + gap, headerY, strategy->getOpponentCandyCounterImage());
        const double opponentWidth = opponentCounter ? opponentCounter->getWidth() : 0.0;
        playerCounter = strategy->buildCandiesEatenLabel(promptX - gap - opponentWidth * 0.5, headerY,
                                                         strategy->getCandyCounterImage());
    } else {
        playerCounter = strategy->buildCandiesEatenLabel(promptX + gap, headerY, strategy->getCandyCounterImage());
    }
}

void VortleScene::showTime()
{
    if (!timer || !strategy) {
        return;
    }
    const int seconds = std::max(0, strategy->gameBoardDetail()->countTime());
    timer->setString(fmt::format(TimerFormat, seconds / 60, seconds % 60));
    TextPlate::fit(*timer);
}

// --- building ---

std::optional<GameBeginMessage> VortleScene::initializeGame()
{
    if (!strategy) {
        return std::nullopt;
    }
    addHeaderLabels();
    strategy->addOverlay();
    const int mode = strategy->gameBoardDetail()->mode();
    const auto studentId = strategy->getStudentId();
    std::shared_ptr<PatternDetail> pattern;
    try {
        initializeGridAndCharacters();
        if (!studentId) {
            throw std::runtime_error("no learner for the board");
        }
        pattern = strategy->generateBoardPatternFor(mode);
        if (!pattern) {
            throw std::runtime_error("no board pattern");
        }
        equations = generateEquations(*studentId, pattern->totalEquations());
        if (!equations) {
            throw std::runtime_error("no equations");
        }
        Log::getSharedInstance().startGamePlayForEquations(equations, *studentId);
    } catch (const std::exception& failure) {
        logEventAndQuitGame(failure.what());
        return std::nullopt;
    }

    GridEquationMapper::initializeGrid(cells);
    const auto& list = equations->equations();
    std::size_t next = 0;
    for (int y = 0; y < landGrid->rows(); ++y) {
        for (int x = 0; x < landGrid->cols(); ++x) {
            // A response shorter than the pattern leaves the rest of the cells empty.
            if (pattern->hasEquationAt(x, y) && next < list.size() && list[next]) {
                const auto& equation = list[next];
                const std::int64_t tag = equation->isCorrect() ? TileTagCorrect : equation->intAnswer();
                addToGrid(x, y, tag, equation);
                addEquation(x, y, tag, equation, next);
                ++next;
            } else {
                addToGrid(x, y, TileTagEmpty, nullptr);
            }
        }
    }

    const std::string answerText = equations->getAllCombinedAnswers();
    const std::string prefix = promptPrefixOfResponse();
    finishBuilding(prefix, answerText);
    hideHud();

    if (mode == GameBoardDetail::ModeStory) {
        const auto student = Student::findByEntityId(*studentId);
        const auto level = currentLevel();
        if (student && level && student->totalCandies().value_or(0) >= level->getTotalCandiesToCollect()) {
            spdlog::info("{}", AlreadyWonLog);
            if (hooks().endScene) {
                hooks().endScene(getName());
            }
            return std::nullopt;
        }
    }
    runTips(BeforeStartTipEvent);
    return buildBeginMessage(answerText);
}

void VortleScene::initializeGameWithData(const GameBeginMessage& message)
{
    if (!strategy) {
        return;
    }
    addHeaderLabels();
    strategy->addOverlay();
    try {
        initializeGridAndCharacters();
        const auto& detail = strategy->gameBoardDetail();
        detail->setCountTime(message.countTime + 1);
        // One tick of the clock shows the message's seconds.
        detail->setCountTime(detail->countTime() - 1);
        showTime();
        std::memcpy(&cells, &message.grid, sizeof(cells));
        equations = Log::getSharedInstance().startGamePlayForMessage(message, strategy->getStudentId().value_or(0));
    } catch (const std::exception& failure) {
        logEventAndQuitGame(failure.what());
        return;
    }

    initialTotalCorrectAnswers = 0;
    // The prompt lists every answer of the board, as player 1's does.
    EquationGeneratorResponse correctAnswers{nullptr};
    std::size_t next = 0;
    for (int y = 0; y < landGrid->rows(); ++y) {
        for (int x = 0; x < landGrid->cols(); ++x) {
            const GridCellInfo& cell = cells[x][y];
            if (!isCandyPicture(cell.candyIndex)) {
                continue;
            }
            const auto equation = GridEquationMapper::mapToEquationFrom(cell, nullptr);
            if (equation) {
                addEquationAt(x, y, cell.tag, equation->description(), cell, next);
                if (equation->isCorrect()) {
                    ++initialTotalCorrectAnswers;
                    correctAnswers.answers().push_back(equation->correctAnswer());
                }
            }
            ++next;
        }
    }
    const std::string answerText = correctAnswers.getAllCombinedAnswers();
    finishBuilding(promptPrefixOfResponse(), answerText);
    runTips(BeforeStartTipEvent);
    strategy->onAfterInitFromData();
}

std::shared_ptr<EquationGeneratorResponse> VortleScene::generateEquations(std::int32_t studentId, int count)
{
    return EquationGenerators::getSharedInstance().generateFor(studentId, count);
}

std::string VortleScene::promptPrefixOfResponse() const
{
    const auto prompted = equations ? equations->topicResultSubType() : nullptr;
    return prompted ? prompted->promptPrefix().value_or("") : "";
}

void VortleScene::finishBuilding(const std::string& promptPrefix, const std::string& answerText)
{
    showPrompt(promptPrefix, answerText);
    updateScores();
    addSpeechBubble();
    setUserInteractionEnabled(true);
    parameters = {{AnswerParameter, answerText}, {ResultTypeParameter, promptPrefix}};
    // The cells of the right candies, so a scripted or reported round can be followed.
    std::string correct;
    for (const auto& record : tiles) {
        if (isCorrectTag(record.tile->getTag())) {
            correct += fmt::format(" ({},{})", record.column, record.row);
        }
    }
    spdlog::info("Board ready, \"{} {}\"; right candies at{}", promptPrefix, answerText, correct);
}

void VortleScene::showPrompt(const std::string& promptPrefix, const std::string& answerText)
{
    if (prompt) {
        prompt->setString(fmt::format(PromptFormat, promptPrefix, answerText));
        TextPlate::fit(*prompt);
    }
}

void VortleScene::updateScores()
{
    const auto& detail = strategy->gameBoardDetail();
    if (playerCounter) {
        playerCounter->update(strategy->getTotalCandiesWithPlayerIncludingCurrentRound(),
                              detail->totalCandiesToCollect(), CandyCounter::CounterTag,
                              strategy->isCandyCounterVisible());
    }
    if (opponentCounter) {
        opponentCounter->update(detail->candiesEatenByOpponent(), detail->totalCandiesToCollect(),
                                CandyCounter::CounterTag, strategy->isCandyCounterForOpponentVisible());
    }
}

void VortleScene::addSpeechBubble()
{
    const Size& win = getWinSize();
    const int fontSize = QuorvaneUtil::getSharedInstance().unitToFontSize(SpeechFontUnits);
    const Point at{win.width * 0.5, win.height / SpeechYDivisor};
    const double finalWidth = win.width / SpeechWidthDivisor;
    if (hooks().makeSpeechBubble) {
        bubble = hooks().makeSpeechBubble(SpeechBubbleText, FontUtil::headerFont(), fontSize, at,
                                          static_cast<int>(SpeechBubbleTag), finalWidth);
    }
    if (!bubble) {
        bubble =
            IconWithText::create(SpeechBubbleText, FontUtil::headerFont(), fontSize, at,
                                 static_cast<int>(SpeechBubbleTag), Color::black(), SpeechBubbleIcon, SpeechBubblePath);
    }
    bubble->updateIconOpacity(0.0, 0.0);
    static_assert(QuorvaneActLayerBase::FlashMessageZ > SpeechBubbleZ,
                  "a wrong answer's card stands over the coach's bubble");
    // Through the widget, so a speech bubble brings its tap label and cue.
    bubble->addToParent(*this, SpeechBubbleZ);
    bubble->setTag(SpeechBubbleTag);
}

void VortleScene::runTips(const std::string& tipEvent)
{
    if (!tipRunner || tipRunnerExited) {
        onTipForEventExecuted(tipEvent);
        return;
    }
    const auto studentId = strategy ? strategy->getStudentId() : std::nullopt;
    tipRunner->executeTipOnEvent(tipEvent, parameters, studentId.value_or(0));
}

void VortleScene::onBeforeActualStart()
{
    if (tipRunner && !tipRunnerExited) {
        const auto studentId = strategy ? strategy->getStudentId() : std::nullopt;
        tipRunner->onContinueExecution(studentId.value_or(0));
    }
}

void VortleScene::addToGrid(int x, int y, std::int64_t tag, const std::shared_ptr<Equation>& equation)
{
    if (x < 0 || x >= GridCellInfoColumns || y < 0 || y >= GridCellInfoRows) {
        return;
    }
    GridCellInfo& cell = cells[x][y];
    if (equation) {
        GridEquationMapper::mapToGridCellInfoFrom(equation, cell);
    }
    cell.i = x;
    cell.j = y;
    cell.tag = static_cast<std::int32_t>(tag);
    cell.candyIndex = GridCellInfo::NoCandy;
}

void VortleScene::addEquation(int x, int y, std::int64_t tag, const std::shared_ptr<Equation>& equation,
                              std::size_t equationIndex)
{
    GridCellInfo& cell = cells[x][y];
    cell.candyIndex = getCandyIndexFor(x, y);
    addEquationAt(x, y, tag, equation->description(), cell, equationIndex);
}

void VortleScene::addEquationAt(int x, int y, std::int64_t tag, const std::string& text, const GridCellInfo& cell,
                                std::size_t equationIndex)
{
    if (text.empty() || !landGrid || !isCandyPicture(cell.candyIndex)) {
        return;
    }
    const Point point = landGrid->grid2ContentCoord(static_cast<float>(x), static_cast<float>(y));
    auto tile =
        IconWithText::create(text, FontUtil::numberFont(), FontUtil::candyFontSize(), point, static_cast<int>(tag),
                             Color::black(), CandyPictures[static_cast<std::size_t>(cell.candyIndex)], CandyPathFormat);
    tile->setName(tileName(x, y));
    const double iconScale = computeCandyScale(*tile);
    tile->updateIconScale(iconScale, computeLabelScale());
    tile->updateIconOpacity(1.0, CandyLabelOpacity);
    const double iconHeight = tile->getIconSprite() ? tile->getIconSprite()->getContentSize().height : 0.0;
    const Point standing{point.x, point.y + iconHeight * iconScale * 0.5};
    tile->updateIconPosition(standing, standing);
    tile->addToParent(*this, CandyTileZ);
    getFloatingSprites().push_back(tile);
    tiles.push_back(BoardTile{tile, equationIndex, x, y});
}

int VortleScene::getCandyIndexFor(int x, int y) const
{
    return getCandyIndexFor(cells, x, y);
}

int VortleScene::getCandyIndexFor(const Grid& cells, int x, int y)
{
    std::set<int> neighbours;
    const auto add = [&](int column, int row) {
        if (column >= 0 && column < GridCellInfoColumns && row >= 0 && row < GridCellInfoRows) {
            neighbours.insert(cells[column][row].candyIndex);
        }
    };
    if (x > 0) {
        add(x - 1, y);
    }
    if (y > 0) {
        add(x, y - 1);
        if (x > 0) {
            add(x - 1, y - 1);
        }
        if (x <= BoardColumns - 2) {
            add(x + 1, y - 1);
        }
    }
    QuorvaneRandom& random = QuorvaneRandom::getSharedInstance();
    // At most four pictures are ruled out, so a draw always succeeds soon.
    while (true) {
        const int index = random.randomBetween(0, LastCandyPicture);
        if (index != GridCellInfo::NoCandy && !neighbours.contains(index)) {
            return index;
        }
    }
}

double VortleScene::computeCandyScale(const IconWithText& tile) const
{
    const auto& icon = tile.getIconSprite();
    const double iconWidth = icon ? icon->getContentSize().width : 0.0;
    if (iconWidth <= 0.0) {
        return 1.0;
    }
    const double boxWidth = std::max(1.0, iconWidth - getWinSize().width / CandyTextInsetDivisor);
    const double textWidth = Label::measure(tile.getString(), tile.getFont(), tile.getFontSize(), boxWidth).width;
    const double cellWidth = landGrid ? landGrid->cellWidth() : 0.0;
    return std::max(CandyTextScale * textWidth / iconWidth, getDeviceScale() * cellWidth / iconWidth);
}

double VortleScene::computeLabelScale() const
{
    return QuorvaneUtil::getSharedInstance().isIpad() ? TabletLabelScale : PhoneLabelScale;
}

double VortleScene::getDeviceScale() const
{
    return QuorvaneUtil::getSharedInstance().isIpad() ? TabletDeviceScale : PhoneDeviceScale;
}

GameBeginMessage VortleScene::buildBeginMessage(const std::string& answerText) const
{
    GameBeginMessage message;
    message.countTime = strategy ? strategy->gameBoardDetail()->countTime() : 0;
    message.answer = leadingInteger(answerText);
    std::memcpy(&message.grid, &cells, sizeof(cells));
    const auto prompted = equations ? equations->topicResultSubType() : nullptr;
    if (prompted) {
        if (const auto subType = prompted->resultSubType()) {
            message.resultSubType = subType->subTypeEnumValue().value_or(0);
        }
        if (const auto topic = prompted->topic()) {
            message.setTopicCode(topic->code().value_or(""));
        }
    }
    return message;
}

// --- changing a candy ---

void VortleScene::onChangeAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>& tile)
{
    if (!tile || !equations) {
        return;
    }
    const BoardTile* record = tileRecordOf(*tile);
    if (!record) {
        return;
    }
    const std::int64_t oldTag = tile->getTag();
    auto replacement = generateNewEquation();
    if (!replacement) {
        return;
    }
    if (replacement->isCorrect()) {
        setCorrectAnswer(*tile, *replacement);
    } else {
        setWrongAnswer(*tile, *replacement);
    }
    auto& list = equations->equations();
    if (record->equationIndex < list.size()) {
        auto old = list[record->equationIndex];
        list[record->equationIndex] = replacement;
        Log::getSharedInstance().replaceEquationDuringGamePlay(old, replacement, oldTag != TileTagEaten);
    }
    endGameIfRequired();
}

std::shared_ptr<Equation> VortleScene::generateNewEquation()
{
    if (!equations || equations->equationsSummaries().empty()) {
        return nullptr;
    }
    QuorvaneRandom& random = QuorvaneRandom::getSharedInstance();
    const bool correct = random.randomBetween(0, 1) == 1;
    // Each summary is tried once, in random order, so a board whose summaries
    // cannot make the wanted kind gives up instead of drawing for ever.
    std::vector<std::shared_ptr<EquationSummary>> order = equations->equationsSummaries();
    for (std::size_t index = order.size(); index > 1; --index) {
        const int drawn = random.randomBetween(0, static_cast<int>(index) - 1);
        std::swap(order[index - 1], order[static_cast<std::size_t>(drawn)]);
    }
    for (const auto& summary : order) {
        if (!summary || !summary->equationGenerator()) {
            continue;
        }
        const auto& generator = summary->equationGenerator();
        if (correct) {
            if (summary->chosenAnswer().empty()
                || !SkillTypeValues::of(summary->skillType()).isValidAnswer(summary->chosenAnswer().front())) {
                continue;
            }
            auto made = generator->generateCorrectEquationFor(summary->skillType(), 0, summary->chosenAnswer());
            if (made) {
                summary->incrementTotalCorrectAnswers();
            }
            return made;
        }
        auto made = generator->generateWrongEquationFor(summary->skillType(), 0, summary->chosenAnswer(),
                                                        summary->allAnswers());
        if (made) {
            summary->incrementTotalWrongAnswers();
        }
        return made;
    }
    return nullptr;
}

void VortleScene::setCorrectAnswer(IconWithText& tile, const Equation& equation)
{
    tile.updateWithEquation(equation, static_cast<int>(TileTagCorrect), true);
}

void VortleScene::setWrongAnswer(IconWithText& tile, const Equation& equation)
{
    tile.updateWithEquation(equation, equation.intAnswer(), true);
    tile.updateIconScale(computeCandyScale(tile), tile.getOriginalLabelScale());
}

// --- looking tiles up ---

const VortleScene::BoardTile* VortleScene::tileRecordOf(const IconWithText& tile) const
{
    for (const auto& record : tiles) {
        if (record.tile.get() == &tile) {
            return &record;
        }
    }
    return nullptr;
}

std::optional<std::size_t> VortleScene::equationIndexOf(const IconWithText& tile) const
{
    const BoardTile* record = tileRecordOf(tile);
    return record ? std::optional<std::size_t>(record->equationIndex) : std::nullopt;
}

std::shared_ptr<IconWithText> VortleScene::findTileForLocation(int column, int row)
{
    for (const auto& record : tiles) {
        if (record.column == column && record.row == row) {
            return record.tile;
        }
    }
    return nullptr;
}

std::shared_ptr<IconWithText> VortleScene::findCurrentTileForPlayer(const std::shared_ptr<Character>& character)
{
    if (!character || !landGrid) {
        return nullptr;
    }
    const Point ground = character->getGroundPosition();
    const Point cell = landGrid->content2GridCoord(static_cast<float>(ground.x), static_cast<float>(ground.y));
    return findTileForLocation(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

std::shared_ptr<IconWithText> VortleScene::canProcessTile(const std::shared_ptr<Character>& character)
{
    return findCurrentTileForPlayer(character);
}

std::vector<Point> VortleScene::getAnswersPositions()
{
    std::vector<Point> cellsFound;
    for (const auto& record : tiles) {
        if (isCorrectTag(record.tile->getTag())) {
            cellsFound.push_back(Point{double(record.column), double(record.row)});
        }
    }
    return cellsFound;
}

std::vector<Point> VortleScene::getInCorrectAnswersPositions()
{
    std::vector<Point> cellsFound;
    for (const auto& record : tiles) {
        if (isWrongTag(record.tile->getTag())) {
            cellsFound.push_back(Point{double(record.column), double(record.row)});
        }
    }
    return cellsFound;
}

int VortleScene::getTotalCorrectAnswers()
{
    if (!equations) {
        return static_cast<int>(initialTotalCorrectAnswers);
    }
    return static_cast<int>(equations->getCorrectEquations().size());
}

// --- the rest of GameController ---

std::shared_ptr<SoundSource> VortleScene::playSound(const std::string& file)
{
    return QuorvaneLayerBase::playSound(file);
}

void VortleScene::playBackgroundMusic(const std::string& track)
{
    QuorvaneLayerBase::playBackgroundMusic(track);
}

void VortleScene::onCollectCandyBy(const std::shared_ptr<Character>& character, const Point& cell)
{
    if (strategy) {
        strategy->onCollectCandyBy(character, cell);
    }
}

void VortleScene::prepareToRevealBoard()
{
    Node* engineScene = Node::getParent();
    const auto cover = engineScene ? engineScene->getChildByTag(RefreshCoverTag) : nullptr;
    if (cover) {
        cover->runAction(Sequence::create({FadeTo::create(RevealSeconds, 0.0), RemoveSelf::create()}));
    }
}

void VortleScene::logEventAndQuitGame(const std::string& failure)
{
    spdlog::error(fmt::runtime(FailureLog), failure);
    AnalyticsSink::current().logAnalyticsEventWithCategory(FailureCategory, FailureAction, failure);
    onQuitClicked(nullptr);
}

std::shared_ptr<Character> VortleScene::getBadCharacter() const
{
    return strategy ? strategy->getBadCharacter() : nullptr;
}

std::shared_ptr<Node> VortleScene::getOverlay() const
{
    return strategy ? strategy->getOverlay() : nullptr;
}

// --- clock and end of round ---

void VortleScene::countDown()
{
    if (gameOver || !strategy) {
        return;
    }
    updateCounter();
    const int secondsLeft = strategy->gameBoardDetail()->countTime();
    if (secondsLeft > 0) {
        strategy->onCountDown(secondsLeft);
        if (scaffoldTime >= IdleSecondsForHint && QuorvaneUtil::getSharedInstance().isHintsEnabled()) {
            scaffold();
        }
        return;
    }
    strategy->gameOver(0);
    reportLevelPlayed(kEndReasonTimeout);
}

void VortleScene::updateCounter()
{
    const auto& detail = strategy->gameBoardDetail();
    detail->setCountTime(detail->countTime() - 1);
    ++scaffoldTime;
    if (timer) {
        timer->setString(timeLeftInMinutes());
        TextPlate::fit(*timer);
        if (detail->countTime() == lastFewSeconds) {
            timer->setColor(TimerWarningColor);
            playSound(TimerEndSound);
        }
    }
}

std::string VortleScene::timeLeftInMinutes() const
{
    const int seconds = strategy ? std::max(0, strategy->gameBoardDetail()->countTime()) : 0;
    return fmt::format(TimerFormat, seconds / 60, seconds % 60);
}

void VortleScene::onTipForEventExecuted(const std::string& tipEvent)
{
    if (gameOver) {
        spdlog::info(TipsOverAfterEndLog);
        return;
    }
    if (!strategy) {
        return;
    }
    const int mode = strategy->gameBoardDetail()->mode();
    const bool twoPlayers = mode == GameBoardDetail::ModeTwoDevices || mode == GameBoardDetail::ModeSplitScreen;
    if (tipEvent == BeforeStartTipEvent && twoPlayers) {
        strategy->onTipEventExecuted();
        return;
    }
    // Only a stopped clock starts again: restarting a running one on every
    // eaten candy would keep it from ever ticking.
    startClockIfStopped();
    if (tipEvent == BeforeStartTipEvent) {
        runTips(AfterStartTipEvent);
    }
}

void VortleScene::startClockIfStopped()
{
    if (gameOver || isScheduled(CountDownKey)) {
        return;
    }
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    schedule(
        CountDownKey,
        [weak](double) {
            if (auto self = weak.lock()) {
                self->countDown();
            }
        },
        CountDownInterval);
}

void VortleScene::onBlockingTipExecuting()
{
    stopTouchesAndCounter();
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    MainQueue::getSharedInstance().asyncAfter(TouchesBackDelay, [weak] {
        auto self = weak.lock();
        if (self && self->isRunning() && !self->gameOver) {
            self->setUserInteractionEnabled(true);
        }
    });
}

void VortleScene::stopTouchesAndCounter()
{
    setUserInteractionEnabled(false);
    unschedule(CountDownKey);
}

void VortleScene::startTouchesAndCancelWait()
{
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    runAction(CallFunc::create([weak] {
        if (auto self = weak.lock()) {
            self->hideHud();
            self->setUserInteractionEnabled(true);
            self->startClockIfStopped();
        }
    }));
}

void VortleScene::endGameIfRequired()
{
    // A round ends once: a late eat or a second check does nothing.
    if (gameOver || !strategy) {
        return;
    }
    const int left = getTotalAnswersLeft();
    const int have = strategy->getTotalCandiesWithPlayerIncludingCurrentRound();
    const int target = strategy->gameBoardDetail()->totalCandiesToCollect();
    if (left > 0 && have < target) {
        return;
    }
    playSound(EndSound);
    removeFlashMessage();
    strategy->gameOver(1);
    reportLevelPlayed(kEndReasonAllAnswersEaten);
}

void VortleScene::reportLevelPlayed(const std::string& endReason)
{
    const auto duration = static_cast<long>(static_cast<std::int64_t>(Clock::current().now()) - startTime);
    NotificationCenter::defaultCenter().postNotification(
        kRaiseEventNotification,
        NotificationObject{{kEventNameKey, kLevelPlayedEvent},
                           {kDurationProperty, std::to_string(duration)},
                           {kEndReasonProperty, endReason},
                           {kNameProperty, getName().empty() ? kUnknownValue : getName()}});
}

void VortleScene::onBeforeGameOver()
{
    stopTouchesAndCounter();
    gameOver = true;
    stopBackgroundMusic();
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    runAction(Sequence::create({DelayTime::create(GameOverDelay), CallFunc::create([weak] {
                                    if (auto self = weak.lock()) {
                                        self->afterGameOver();
                                    }
                                })}));
}

void VortleScene::afterGameOver()
{
    AnalyticsSink::current().logAnalyticsEventWithCategory(AnalyticsGameCategory, AnalyticsEndAction, getName());
    runTips(AfterEndTipEvent);
    if (getChildByTag(GameOverRemovedChildTag)) {
        removeChildByTag(GameOverRemovedChildTag);
    }
    if (strategy) {
        strategy->doPostGameOverActivities();
    }
}

void VortleScene::showResultWith(const std::string& resultLayerClass)
{
    hideHomeButton();
    prepareToRevealBoard();
    Node* engineScene = Node::getParent();
    if (!engineScene) {
        return;
    }
    const auto* factory = ResultLayer::registry().find(resultLayerClass);
    std::shared_ptr<Node> node = factory ? (*factory)() : nullptr;
    auto* result = dynamic_cast<ResultLayer*>(node.get());
    if (!result) {
        // A round must end on a screen the child can leave.
        spdlog::error("\"{}\" is not a result screen; showing the plain one", resultLayerClass);
        auto plain = std::make_shared<PlaceholderResultLayer>();
        result = plain.get();
        node = std::move(plain);
    }
    if (QuorvaneUtil::getSharedInstance().isIpad() && getBackground()) {
        node->setScaleX(getBackground()->getScaleX());
        node->setScaleY(getBackground()->getScaleY());
    }
    node->setPosition(getPosition());
    node->setRotation(getRotation());
    node->setAnchorPoint(getAnchorPoint());
    engineScene->addChild(node, ResultLayerZ);
    result->setupWith(getName(), strategy ? strategy->gameBoardDetail() : nullptr);
}

void VortleScene::refreshBoard()
{
    if (!strategy) {
        return;
    }
    setupHudWithMessage(RefreshMessage);
    const Size& view = getWinSize();
    std::shared_ptr<Node> cover = QuorvaneCocosUtil::getSharedInstance().getFrostedBackgroundSprite();
    if (cover) {
        cover->setPosition(Point{view.width * 0.5, view.height * 0.5});
    } else {
        cover = LayerColor::create(Color::white(), view);
    }
    cover->setOpacity(0.0);
    cover->setTag(RefreshCoverTag);
    spdlog::info(RefreshLog);
    const double wait = strategy->gameBoardDetail()->mode() == GameBoardDetail::ModeTwoDevices
        ? TwoDevicesRefreshWaitSeconds
        : RefreshWaitSeconds;
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    runAction(Sequence::create({CallFunc::create([weak, cover] {
                                    auto self = weak.lock();
                                    Node* engineScene = self ? self->Node::getParent() : nullptr;
                                    if (engineScene) {
                                        engineScene->addChild(cover, RefreshCoverZ);
                                        cover->runAction(FadeTo::create(RefreshCoverFadeSeconds, 1.0));
                                    }
                                }),
                                DelayTime::create(wait), CallFunc::create([weak, cover] {
                                    auto self = weak.lock();
                                    Node* engineScene = self ? self->Node::getParent() : nullptr;
                                    if (!engineScene || !self->strategy) {
                                        return;
                                    }
                                    self->hideHud();
                                    cover->stopAllActions();
                                    engineScene->removeChildByTag(RefreshCoverTag, false);
                                    auto next = scene(self->getName(), self->strategy->gameBoardDetail());
                                    next->addChild(cover, RefreshCoverZ);
                                    Director::getSharedInstance().replaceScene(std::move(next));
                                })}));
}

// --- touches ---

bool VortleScene::touchBegan(Touch& touch, const TouchEvent&)
{
    if (!isValidTouches(touch)) {
        return false;
    }
    if (tipRunner && !tipRunnerExited && tipRunner->isBlocked()) {
        tipRunner->onTouchBegan();
        return true;
    }
    if (Director::getSharedInstance().isPaused()) {
        return true;
    }
    const auto cell = cellForPoint(translatePointAsNeeded(touch.getLocation()));
    if (!cell) {
        return true;
    }
    if (getFlashMessage()) {
        removeFlashMessage();
        return true;
    }
    tapCell(cell->first, cell->second);
    return true;
}

void VortleScene::touchEnded(Touch& touch, const TouchEvent&)
{
    if (!isValidTouches(touch) || !tipRunner || tipRunnerExited || !tipRunner->isBlocked()) {
        return;
    }
    const auto studentId = strategy ? strategy->getStudentId() : std::nullopt;
    tipRunner->onTouchEnded(studentId.value_or(0));
}

bool VortleScene::isValidTouches(const Touch& touch) const
{
    const double angle = getRotation();
    if (angle == 0.0) {
        return true;
    }
    const double half = getWinSize().width * 0.5;
    const double x = touch.getLocation().x;
    return angle > 0.0 ? x < half : x > half;
}

Point VortleScene::translatePointAsNeeded(Point point) const
{
    const double angle = getRotation();
    if (angle == 0.0) {
        return point;
    }
    // Through the layer's own transform, so a tap lands where the turned
    // and scaled board is drawn.
    return convertToNodeSpace(point);
}

std::optional<std::pair<int, int>> VortleScene::cellForPoint(const Point& enginePoint) const
{
    if (!landGrid || landGrid->isInvalidTouch(enginePoint)) {
        return std::nullopt;
    }
    const Point grid =
        landGrid->content2GridCoord(static_cast<float>(enginePoint.x), static_cast<float>(enginePoint.y));
    return std::pair<int, int>{static_cast<int>(grid.x), static_cast<int>(std::max(grid.y, 0.0))};
}

void VortleScene::tapCell(int column, int row)
{
    auto tile = findTileForLocation(column, row);
    if (auto previous = highlightedCandyWithText.lock()) {
        previous->scaleDownBy(HighlightFactor);
    }
    highlightedCandyWithText.reset();
    if (tile) {
        tile->scaleUpBy(HighlightFactor);
        highlightedCandyWithText = tile;
    }
    if (strategy) {
        strategy->moveGoodCharacterTo(column, row);
    }
}

// --- eating, scoring and hints ---

void VortleScene::onEatCorrectAnswer(const std::shared_ptr<Character>& character,
                                     const std::shared_ptr<IconWithText>& tile, bool hinted)
{
    if (!tile || !strategy) {
        return;
    }
    if (character && character == strategy->getGoodCharacter()) {
        if (!hinted) {
            createGameLogFor(*tile, true);
        }
        runTips(EatCorrectAnswerTipEvent);
        updateScore(true);
        showCandyCollected(*tile);
        scaffoldTime = 0;
        setLastAnswer(CorrectResult);
    } else {
        updateOpponentScore(true);
    }
    tile->update("", static_cast<int>(TileTagEaten), false);
    // Once the round is over no eating may end it a second time.
    if (!gameOver) {
        endGameIfRequired();
    }
}

void VortleScene::onEatNeutralAnswer(const std::shared_ptr<Character>& character, const std::shared_ptr<IconWithText>&)
{
    if (strategy && character && character == strategy->getGoodCharacter()) {
        scaffoldTime = 0;
    }
}

void VortleScene::onEatWrongAnswer(const std::shared_ptr<Character>& character,
                                   const std::shared_ptr<IconWithText>& tile)
{
    if (!tile || !strategy) {
        return;
    }
    // Read before the strategy flashes the message: the label tells whether
    // the child could see what was eaten.
    const bool labelShown = tile->getLabel() && tile->getLabel()->isVisible();
    strategy->eatWrongAnswerBy(character, tile);
    if (character && character == strategy->getGoodCharacter()) {
        if (labelShown) {
            createGameLogFor(*tile, false);
        }
        runTips(EatWrongAnswerTipEvent);
        scaffoldTime = 0;
        setLastAnswer(WrongResult);
    }
    tile->update("", static_cast<int>(TileTagEaten), false);
}

void VortleScene::onAfterMovePlayer(const std::shared_ptr<Event>& event)
{
    scaffoldTime = 0;
    if (event && event->type() == EventTypeVictimRecovered) {
        if (auto highlighted = highlightedCandyWithText.lock()) {
            highlighted->scaleDownBy(HighlightFactor);
        }
        highlightedCandyWithText.reset();
    }
}

void VortleScene::flashWrongAnswer(const std::string& text, std::int64_t tag, int mode)
{
    const std::string message = equations ? equations->getErrorMessage(text, static_cast<int>(tag)) : std::string{};
    flashMsg(message, mode, MistakeSounds[currentMistakeSoundIndex % MistakeSounds.size()]);
    currentMistakeSoundIndex = (currentMistakeSoundIndex + 1) % MistakeSounds.size();
}

std::shared_ptr<IconWithText> VortleScene::createFlashMessage()
{
    const Size& win = getWinSize();
    auto message = IconWithText::create(FlashMessageText, FontUtil::headerFont(),
                                        static_cast<int>(FontUtil::largeFontSize() + FlashMessageExtraFontSize),
                                        Point{win.width * 0.5, win.height * 0.5}, static_cast<int>(FlashMessageTag),
                                        Color::white(), FlashMessageIcon, FlashMessagePath,
                                        Point{0.0, win.height / FlashMessageLabelDivisor});
    const auto& icon = message->getIconSprite();
    const double iconHeight = icon ? icon->getContentSize().height : 0.0;
    message->updateIconScale(iconHeight > 0.0 ? win.height / iconHeight : 1.0, 1.0);
    return message;
}

void VortleScene::updateScore(bool count)
{
    const auto& detail = strategy ? strategy->gameBoardDetail() : nullptr;
    if (!detail) {
        return;
    }
    if (count) {
        detail->setCandiesEaten(detail->candiesEaten() + 1);
        detail->setScore(scoreMultiplier * detail->candiesEaten());
    }
    refreshPlayerScoreOnBoard();
}

void VortleScene::updateOpponentScore(bool count)
{
    const auto& detail = strategy ? strategy->gameBoardDetail() : nullptr;
    if (!detail) {
        return;
    }
    if (count) {
        detail->setCandiesEatenByOpponent(detail->candiesEatenByOpponent() + 1);
        detail->setScoreOfOpponent(detail->scoreOfOpponent() + scoreMultiplier);
    }
    refreshOpponentScoreOnBoard();
}

void VortleScene::refreshPlayerScoreOnBoard()
{
    const auto& detail = strategy ? strategy->gameBoardDetail() : nullptr;
    if (playerCounter && detail) {
        playerCounter->update(strategy->getTotalCandiesWithPlayerIncludingCurrentRound(),
                              detail->totalCandiesToCollect(), CandyCounter::CounterTag, true);
    }
}

void VortleScene::refreshOpponentScoreOnBoard()
{
    const auto& detail = strategy ? strategy->gameBoardDetail() : nullptr;
    if (opponentCounter && detail) {
        opponentCounter->update(detail->candiesEatenByOpponent(), detail->totalCandiesToCollect(),
                                CandyCounter::CounterTag, true);
    }
}

void VortleScene::createGameLogFor(const IconWithText& tile, bool result)
{
    const auto index = equationIndexOf(tile);
    if (!index || !equations || *index >= equations->equations().size()) {
        return;
    }
    Log::getSharedInstance().createGameLog(equations->equations()[*index],
                                           result ? Log::CorrectResult : Log::WrongResult);
}

void VortleScene::setLastAnswer(int value)
{
    lastNResults[static_cast<std::size_t>(currentResultIndex) % lastNResults.size()] = value;
    currentResultIndex = (currentResultIndex + 1) % static_cast<int>(lastNResults.size());
    if (!hasMoreThanMWrongAnswers()) {
        return;
    }
    // A run-loop message, so the pause does not hold it; it holds the layer
    // weakly and does nothing once the layer has left or the round is over.
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    MainQueue::getSharedInstance().asyncAfter(HintDelaySeconds, [weak] {
        auto self = weak.lock();
        if (self && self->isRunning() && !self->gameOver) {
            self->scaffold();
        }
    });
}

bool VortleScene::hasMoreThanMWrongAnswers() const
{
    return std::count_if(lastNResults.begin(), lastNResults.end(), [](int value) { return value < 0; })
        >= WrongAnswersForHint;
}

void VortleScene::scaffold()
{
    auto positions = getAnswersPositions();
    if (positions.size() > static_cast<std::size_t>(HintedCandies)) {
        positions.resize(HintedCandies);
    }
    for (const auto& cell : positions) {
        auto tile = findTileForLocation(static_cast<int>(cell.x), static_cast<int>(cell.y));
        if (!tile) {
            continue;
        }
        playSound(HintSound);
        tile->inflateDeflateFor(HintPulseSeconds);
        tile->setTag(TileTagHinted);
    }
    scaffoldTime = 0;
    resetLastNResult();
}

void VortleScene::showCandyCollected(const IconWithText& tile)
{
    const auto& icon = tile.getIconSprite();
    if (!icon || !playerCounter) {
        return;
    }
    auto flying = Sprite::createWithTexture(icon->getTexture(), icon->getTextureRect());
    flying->setPosition(icon->getPosition());
    flying->setScale(icon->getScale());
    addChild(flying, FlyingCandyZ);
    flying->runAction(Spawn::create({MoveTo::create(FlyingCandySeconds, playerCounter->getIconPosition()),
                                     ScaleTo::create(FlyingCandySeconds, 0.0)}));
}

// --- split-screen background ---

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
