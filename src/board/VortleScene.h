#pragma once
// The board scene: the layer on which a round of the candy game is played.
// It lays the land, the header (prompt, timer, counters), the props and the
// settings button, builds the candy tiles from a pattern and generated
// equations (or from the other player's begin message), and answers the
// powers and the play strategy through GameController. Who plays and how the
// round starts is its play strategy's business; the layer owns the strategy,
// the strategy holds the layer weakly. Its engine scene owns the layer.
//
// Work of higher folders (tips, the story controller, the speech bubble,
// the skill filter) reaches the board through the slots below, installed at
// start-up by those folders. The definitions are split by concern: stage and
// layout in VortleScene.cpp, then VortleSceneBuilding, -Touches, -Eating and
// -Clock (clock and end of round); the candy tiles are a BoardTiles.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardTiles.h"
#include "board/TipEvent.h"
#include "board/TipRunner.h"
#include "characters/GameController.h"
#include "characters/roster/DiamondFire.h"
#include "data/names/EventNames.h"
#include "data/names/ScreenNames.h"
#include "data/twoplayer/GridCellInfo.h"
#include "platform/engine/Color.h"
#include "platform/foundation/ServiceSlot.h"
#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class CandyCounter;
class Equation;
class EquationGeneratorResponse;
class GameBoardDetail;
class Label;
class PlayStrategy;
class PatternDetail;
class ProgressHUD;
class SceneNode;
class SceneStrategy;
class TipRunner;

class VortleScene : public QuorvaneActLayerBase, public GameController {
public:
    using GameParameters = std::map<std::string, std::string>;
    using Grid = GridCellInfoGrid;

    // What higher folders lend the board, installed at start-up
    // (StoryRegistration); each may be empty.
    // The speech bubble (text, font, font size, position, tag, final width);
    // without one the board shows a plain bubble picture.
    using SpeechBubbleMaker =
        std::function<std::shared_ptr<IconWithText>(const std::string& text, const std::string& font, int fontSize,
                                                    const Point& position, int tag, double finalWidth)>;
    static inline ServiceSlot<SpeechBubbleMaker> speechBubbleMaker;
    // The coach tips of the board; without them every moment ends at once.
    using TipRunnerMaker = std::function<std::unique_ptr<TipRunner>(VortleScene& board)>;
    static inline ServiceSlot<TipRunnerMaker> tipRunnerMaker;
    // The story controller's end of a scene, by the scene's name.
    using StorySceneEnder = std::function<void(const std::string& sceneName)>;
    static inline ServiceSlot<StorySceneEnder> storySceneEnder;
    // The story controller's restart (name, mode, instructions); without one
    // the board replaces itself by a new board of the same name.
    using StorySceneRestarter = std::function<void(const std::string& sceneName, int mode, bool instructions)>;
    static inline ServiceSlot<StorySceneRestarter> storySceneRestarter;
    // The pre-game skill summary of the parents' area (learner id, login,
    // position, size): the view, and how it opens once it is on the scene;
    // without it the settings button only logs.
    struct SkillFilter {
        std::shared_ptr<Node> view;
        std::function<void()> open;
    };
    using SkillFilterMaker = std::function<SkillFilter(std::int32_t studentId, const std::string& login,
                                                       const Point& position, const Size& size)>;
    static inline ServiceSlot<SkillFilterMaker> skillFilterMaker;
    // Empties every slot above, as tests do between cases.
    static void resetSlots();

    static constexpr const char* ScreenName = ScreenNames::VortleScene;
    // Who plays the registered screen when nobody is logged in.
    static constexpr const char* GuestLogin = "Guest";
    static constexpr std::int32_t GuestGrade = 1;
    static constexpr std::array<const char*, 7> CandyPictures{
        "blue_oval", "blue_round", "green_round", "pink_rectangle", "purple_oval", "red_round", "yellow_rectangle"};
    static constexpr const char* CandyPathFormat = "Assets/image/activities/math/vortlemenu/candies/%@.webp";
    static constexpr const char* ImpactMaskImage = "Assets/image/activities/math/vortlemenu/impact-mask.webp";
    static constexpr const char* SettingsButtonIcon = "setting_btns";
    static constexpr const char* SettingsButtonPath = "Assets/image/quorvane/login/controls/%@.png";
    static constexpr const char* MonsterWorld = "monster";
    static constexpr const char* MagicWorld = "magic";
    static constexpr const char* MonsterLoadingMessage = "Loading Zuru zu Vazo";
    static constexpr const char* OtherLoadingMessage = "Loading Vezozor or Aduv";
    static constexpr const char* DiamondFireClass = DiamondFire::ClassName;
    static constexpr const char* BeforeStartTipEvent = TipEvent::BeforeStart;
    static constexpr const char* AnswerParameter = TipRunner::AnswerParameter;
    static constexpr const char* ResultTypeParameter = TipRunner::ResultTypeParameter;
    static constexpr const char* SpeechBubbleText = "Dummy Content";
    static constexpr const char* SpeechBubbleIcon = "speech-without-pointer";
    static constexpr const char* SpeechBubblePath = "Assets/image/activities/math/vortlemenu/speech/%@.webp";
    static constexpr const char* PromptFormat = "{} {}";
    static constexpr const char* TimerFormat = "{}:{:02}";
    static constexpr const char* AnalyticsGameCategory = kGameCategory;
    static constexpr const char* AnalyticsStartAction = kStartAction;
    static constexpr const char* FailureCategory = kRefreshDbCategory;
    static constexpr const char* FailureAction = "GameLoadNoRefresh";
    static constexpr const char* FailureLog =
        "Ok, looks like we messed up and cannot move ahead.  Call the cops now! Exception: {}";
    static constexpr const char* AlreadyWonLog =
        "Looks like we should not be here, its bets to just go back to the story controller";

    static constexpr int BoardColumns = 6;
    static constexpr int PlayerLayerAngle = 90;
    static constexpr int SecondLayerAngle = -90;
    static constexpr double GameStartDelay = 0.2;
    static constexpr double SkillFilterDelay = 0.01;
    static constexpr int MagicLandEndIndex = 0;
    static constexpr int HighestLandEndIndex = 5;
    static constexpr double DiamondFireHeightDivisor = 15.0;
    static constexpr double SecondDiamondFireRotation = 20.0;
    // The prompt and the timer sit on the sky, whose light blue neither white
    // nor cyan text stands out from: each is drawn fully on a text plate, so
    // it reaches 4.5:1 against what is behind it.
    static constexpr double PromptOpacity = 1.0;
    static constexpr double TimerOpacity = 1.0;
    static constexpr double TimerXShare = 0.95;
    static constexpr std::array<int, 3> TimerColorBytes{118, 255, 244};
    // The last seconds' red, light enough to read on the plate.
    static constexpr Color TimerWarningColor = Color::fromBytes(255, 140, 130);
    static constexpr double SettingsButtonSpacing = 1.4;
    static constexpr double TabletSettingsDivisor = 15.0;
    static constexpr double PhoneSettingsDivisor = 12.0;
    static constexpr double HudMargin = 10.0;
    static constexpr double HudYOffsetShare = 0.25;
    static constexpr double SpeechFontUnits = 0.25;
    static constexpr double SpeechYDivisor = 1.5;
    static constexpr double SpeechWidthDivisor = 1.5;
    static constexpr double CandyTextScale = 1.5;
    static constexpr double TabletDeviceScale = 0.5;
    static constexpr double PhoneDeviceScale = 0.65;
    static constexpr double TabletLabelScale = 1.2;
    static constexpr double PhoneLabelScale = 2.0;
    static constexpr double CandyLabelOpacity = 0.75;
    // The widest a sum is drawn on its candy, in the candy's width.
    static constexpr double CandyTextShare = TabletLabelScale / CandyTextScale;
    static constexpr double RevealSeconds = 1.0;
    static constexpr int LastCandyPicture = 6;
    static constexpr int MaxOpacityByte = 255;
    static constexpr const char* EatCorrectAnswerTipEvent = TipEvent::EatCorrectAnswer;
    static constexpr const char* EatWrongAnswerTipEvent = TipEvent::EatWrongAnswer;
    static constexpr std::array<const char*, 6> MistakeSounds{
        "NoProblemFocusMore", "UhOh", "YouWillWin", "Oops", "SillyMistakeShort", "Uh-uhTryAgain"};
    static constexpr const char* HintSound = "Assets/audio/sounds/whistle-hint.mp3";
    static constexpr int HintedCandies = 3;
    static constexpr double HintPulseSeconds = 4.0;
    static constexpr double HintDelaySeconds = 3.0;
    static constexpr int WrongAnswersForHint = 3;
    static constexpr int CorrectResult = 0;
    static constexpr int WrongResult = -1;
    static constexpr double FlyingCandySeconds = 0.7;
    static constexpr double HighlightFactor = 1.2;
    static constexpr const char* CountDownKey = "countDown";
    static constexpr double CountDownInterval = 1.0;
    static constexpr int IdleSecondsForHint = 9;
    static constexpr const char* TimerEndSound = "Assets/audio/sounds/timer-end.mp3";
    static constexpr const char* EndSound = "Assets/audio/sounds/ping.mp3";
    static constexpr const char* AfterStartTipEvent = TipEvent::AfterStart;
    static constexpr const char* AfterEndTipEvent = TipEvent::AfterEnd;
    static constexpr const char* AnalyticsEndAction = kEndAction;
    static constexpr const char* TipsOverAfterEndLog = "Game is over will return from here";
    static constexpr double GameOverDelay = 1.0;
    static constexpr double TouchesBackDelay = 0.5;
    static constexpr std::int64_t GameOverRemovedChildTag = 200;
    static constexpr const char* FlashMessageText = "blank";
    static constexpr int FlashMessageExtraFontSize = 20;
    static constexpr const char* FlashMessageIcon = "flashMessageBackground";
    static constexpr const char* FlashMessagePath = "Assets/image/quorvane/allWorlds/backgrounds/%@.png";
    static constexpr double FlashMessageLabelDivisor = 14.0;
    // The banner's own dark red as a rim round its white words, in font sizes.
    static constexpr Color FlashRimColor = Color::fromBytes(0x5a, 0x18, 0x30);
    static constexpr double FlashRimShare = 0.12;
    static constexpr const char* RefreshMessage = "More candies on the way...";
    static constexpr const char* RefreshLog = "About to refresh the candies!";
    static constexpr double RefreshCoverFadeSeconds = 0.5;
    static constexpr double RefreshWaitSeconds = 1.0;
    static constexpr double TwoDevicesRefreshWaitSeconds = 4.0;

    // --- engine scenes ---
    static std::shared_ptr<SceneNode> scene(const std::string& name);
    static std::shared_ptr<SceneNode> scene(const std::string& name, int mode);
    static std::shared_ptr<SceneNode> scene(const std::string& name, int mode, bool instructions);
    static std::shared_ptr<SceneNode> scene(const std::string& name, std::shared_ptr<GameBoardDetail> detail);
    static std::shared_ptr<SceneNode> scene(const std::string& name, std::shared_ptr<GameBoardDetail> detail,
                                            bool instructions);
    static std::shared_ptr<VortleScene> createLayer(const std::string& name, SceneNode& parent, int angle,
                                                    std::shared_ptr<GameBoardDetail> detail, std::int64_t tag);
    static void shrinkAndRotate(VortleScene& layer, int angle);
    // The registered screen: practice for the logged-in learner (a guest
    // when nobody is).
    static std::shared_ptr<SceneNode> practiceScreen();

    VortleScene();
    ~VortleScene() override;

    // --- stage ---
    void onEnter() override;
    void onExit() override;
    void initGame(bool firstTime, const std::any& sender) override;
    void onRestartClicked(Node* sender) override;
    void restartGame();
    void restartGameWithInstructions(bool instructions);
    void removeUIViewControls() override;
    // A turned half of a split screen covers its own half of the screen
    // with the picture, from the engine scene; other boards as the base does.
    void setupBackground(const std::string& file, int mode) override;
    void setShowSkillFilterOnStart(bool value) { showSkillFilterOnStart = value; }
    bool getShowSkillFilterOnStart() const { return showSkillFilterOnStart; }
    // Opens the skill filter when the strategy allows the settings button.
    bool showSkillFilter();
    void showSummarySkillFilter(int touchState);

    // --- building ---
    GameBeginMessage buildBeginMessage(const std::string& answerText) const;
    int getCandyIndexFor(int x, int y) const;
    // A picture for cell (x, y) that differs from those of its left,
    // upper-left, upper and upper-right neighbours in `cells`.
    static int getCandyIndexFor(const Grid& cells, int x, int y);
    double computeCandyScale(const IconWithText& tile) const;
    double computeLabelScale() const;
    // The label's scale on a candy of `iconScale`: no wider than its share
    // of it, and its box inside the candy's rim (CandyShape).
    double candyLabelScale(const IconWithText& tile, double iconScale) const;
    // A candy of picture `candyIndex` (of CandyPictures) carrying `text`,
    // sized as the board sizes its candies and standing on `landPoint`;
    // not yet added anywhere.
    std::shared_ptr<IconWithText> makeCandyTile(const std::string& text, int candyIndex, const Point& landPoint,
                                                std::int64_t tag) const;
    double getDeviceScale() const;
    std::shared_ptr<Equation> generateNewEquation();
    void logEventAndQuitGame(const std::string& failure);

    // --- GameController ---
    std::shared_ptr<SoundSource> playSound(const std::string& file) override;
    void playBackgroundMusic(const std::string& track) override;
    void onEatCorrectAnswer(const std::shared_ptr<Character>& character, const std::shared_ptr<IconWithText>& tile,
                            bool hinted) override;
    void onEatNeutralAnswer(const std::shared_ptr<Character>& character,
                            const std::shared_ptr<IconWithText>& tile) override;
    void onEatWrongAnswer(const std::shared_ptr<Character>& character,
                          const std::shared_ptr<IconWithText>& tile) override;
    void onChangeAnswer(const std::shared_ptr<Character>& character,
                        const std::shared_ptr<IconWithText>& tile) override;
    std::shared_ptr<IconWithText> canProcessTile(const std::shared_ptr<Character>& character) override;
    std::shared_ptr<IconWithText> findTileForLocation(int column, int row) override;
    std::vector<Point> getAnswersPositions() override;
    int getTotalCorrectAnswers() override;
    std::vector<Point> getInCorrectAnswersPositions() override;
    std::shared_ptr<LandGrid> getLand() override { return landGrid; }
    std::shared_ptr<Node> getChildByTag(std::int64_t tag) const override { return Node::getChildByTag(tag); }
    void onAfterMovePlayer(const std::shared_ptr<Event>& event) override;
    void addCharactersAndBeginGame(bool begin) override;
    std::optional<GameBeginMessage> initializeGame() override;
    void initializeGameWithData(const GameBeginMessage& message) override;
    bool isGameOver() const override { return gameOver; }
    void flashWrongAnswer(const std::string& text, std::int64_t tag, int mode) override;
    std::shared_ptr<IconWithText> createFlashMessage() override;
    void onBeforeGameOver() override;
    void onAfterGameOver() override {}
    void showResultWith(const std::string& resultLayerClass) override;
    void stopTouchesAndWait() override { setUserInteractionEnabled(false); }
    void startTouchesAndCancelWait() override;
    void refreshBoard() override;
    void prepareToRevealBoard() override;
    Node* getParent() const override { return Node::getParent(); }
    double getRotation() const override { return Node::getRotation(); }
    void onBeforeActualStart() override;
    void onCollectCandyBy(const std::shared_ptr<Character>& character, const Point& cell) override;
    void setupHudWithMessage(const std::string& message) override;
    void hideHud() override;
    void refreshPlayerScoreOnBoard() override;
    void refreshOpponentScoreOnBoard() override;
    void stopTouchesAndCounter() override;
    std::shared_ptr<IconWithText> findCurrentTileForPlayer(const std::shared_ptr<Character>& character) override;
    void endGameIfRequired() override;
    const Point& getAnchorPoint() const override { return Node::getAnchorPoint(); }
    const Point& getPosition() const override { return Node::getPosition(); }

    // --- clock and end of round ---
    // One tick of the round's clock.
    void countDown();
    void updateCounter();
    std::string timeLeftInMinutes() const;
    // The tips of a moment have finished: the clock starts (if stopped)
    // unless the round is over or two players still have to meet.
    void onTipForEventExecuted(const std::string& tipEvent);
    // A tip that waits for the child: clock stopped, touches back shortly.
    void onBlockingTipExecuting();
    bool isClockRunning() const { return isScheduled(CountDownKey); }
    // The "Level Played" report of the round.
    void reportLevelPlayed(const std::string& endReason);

    // --- touches ---
    // A tap on the board: highlights the candy of the cell and sends the
    // player's monster there; a shown flash message only goes away.
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;
    // Whether this layer's half of a split screen takes the touch.
    bool isValidTouches(const Touch& touch) const;
    // An engine point as the (possibly turned) board sees it.
    Point translatePointAsNeeded(Point point) const;
    // The cell of an engine point: column and row, or none for a margin tap.
    std::optional<std::pair<int, int>> cellForPoint(const Point& enginePoint) const;
    // The tap of a cell, as a touch there would do it after the point is
    // turned into the cell.
    void tapCell(int column, int row);

    // --- eating, scoring and hints ---
    void updateScore(bool count);
    void updateOpponentScore(bool count);
    // Records the player's answer on the tile's equation in the play history.
    void createGameLogFor(const IconWithText& tile, bool result);
    // Puts a result (0 correct, -1 wrong) into the ring of the last five;
    // three wrong among them bring a hint a little later.
    void setLastAnswer(int value);
    bool hasMoreThanMWrongAnswers() const;
    void resetLastNResult() { lastNResults.fill(0); }
    // Marks (at most) the first few correct candies and makes them pulse.
    void scaffold();
    void showCandyCollected(const IconWithText& tile);
    int getTotalAnswersLeft() { return static_cast<int>(getAnswersPositions().size()); }
    int getScaffoldTime() const { return scaffoldTime; }
    const std::array<int, 5>& lastResults() const { return lastNResults; }
    std::shared_ptr<IconWithText> highlightedCandy() const { return highlightedCandyWithText.lock(); }

    // --- state ---
    std::shared_ptr<Character> getBadCharacter() const;
    std::shared_ptr<Node> getOverlay() const;
    const std::shared_ptr<PlayStrategy>& playStrategy() const { return strategy; }
    void setPlayStrategy(std::shared_ptr<PlayStrategy> value) { strategy = std::move(value); }
    const std::shared_ptr<IconWithText>& speechBubble() const { return bubble; }
    TipRunner* getTipRunner() const { return tipRunner.get(); }
    const std::shared_ptr<CandyCounter>& candiesEatenLabel() const { return playerCounter; }
    const std::shared_ptr<CandyCounter>& opponentCandiesEatenLabel() const { return opponentCounter; }
    const std::shared_ptr<Label>& promptLabel() const { return prompt; }
    const std::shared_ptr<Label>& timerLabel() const { return timer; }
    const GameParameters& gameParameters() const { return parameters; }
    const Grid& grid() const { return cells; }
    const std::shared_ptr<EquationGeneratorResponse>& response() const { return equations; }
    bool getInstructions() const { return instructions; }
    void setInstructions(bool value) { instructions = value; }
    bool getIsInitialized() const { return isInitialized; }
    std::size_t getInitialTotalCorrectAnswers() const { return initialTotalCorrectAnswers; }
    const std::shared_ptr<ProgressHUD>& getHud() const { return *hudHolder; }
    // The equation index of a tile (its place in the response), if it is one.
    std::optional<std::size_t> equationIndexOf(const IconWithText& tile) const;

protected:
    // The equations of a new board (the shared generators); throws when the
    // learner's play cannot be decided.
    virtual std::shared_ptr<EquationGeneratorResponse> generateEquations(std::int32_t studentId, int count);
    // The game-over sequence sets it (it comes with the round's clock).
    void setGameOver(bool value) { gameOver = value; }

private:
    // A step of building answers why it failed (for the log and the
    // "RefreshDB" report), or nothing when it went well.
    using Failure = std::optional<std::string>;

    // --- stage (VortleScene.cpp) ---
    void resetRoundState();
    void initializeVariables(const SceneStrategy& level);
    void addImpactIcon();
    void addSettingsButton(int attempt);
    int attemptCount() const;
    std::shared_ptr<const SceneStrategy> currentLevel() const;

    // --- building (VortleSceneBuilding.cpp) ---
    Failure initializeGridAndCharacters();
    // The land, the characters, the learner, the pattern and the equations
    // of a new board; the pattern is handed back for placing the candies.
    Failure prepareNewBoard(std::shared_ptr<PatternDetail>& pattern);
    Failure startNewGamePlay(std::int32_t studentId, int count);
    void placeCandies(const PatternDetail& pattern);
    bool isStoryLevelAlreadyWon() const;
    Failure prepareBoardFromMessage(const GameBeginMessage& message);
    // Places the message's candies; answers the prompt's answer text.
    std::string placeCandiesFromMessage();
    void createGrid(const SceneStrategy& level);
    void addDiamondFireIfRequired(const SceneStrategy& level);
    void addHeaderLabels();
    void addToGrid(int x, int y, std::int64_t tag, const std::shared_ptr<Equation>& equation);
    void addEquation(int x, int y, std::int64_t tag, const std::shared_ptr<Equation>& equation,
                     std::size_t equationIndex);
    void addEquationAt(int x, int y, std::int64_t tag, const std::string& text, const GridCellInfo& cell,
                       std::size_t equationIndex);
    void showPrompt(const std::string& promptPrefix, const std::string& answerText);
    void finishBuilding(const std::string& promptPrefix, const std::string& answerText);
    void addSpeechBubble();
    // The counters without counting; scoring comes with the round.
    void updateScores();
    void showTime();
    std::string promptPrefixOfResponse() const;

    // --- eating (VortleSceneEating.cpp) ---
    void setCorrectAnswer(IconWithText& tile, const Equation& equation);
    void setWrongAnswer(IconWithText& tile, const Equation& equation);

    // --- clock and end of round (VortleSceneClock.cpp) ---
    void startClockIfStopped();
    void afterGameOver();
    void runTips(const std::string& tipEvent);

    bool instructions = true;
    // The message box, shared with the queued jobs that show and hide it.
    std::shared_ptr<std::shared_ptr<ProgressHUD>> hudHolder = std::make_shared<std::shared_ptr<ProgressHUD>>();
    std::int64_t startTime = 0;
    int scaffoldTime = 0;
    std::array<int, 5> lastNResults{};
    int currentResultIndex = 0;
    int lastFewSeconds = 0;
    bool gameOver = false;
    std::uint64_t currentMistakeSoundIndex = 0;
    std::weak_ptr<IconWithText> highlightedCandyWithText;
    bool isInitialized = false;
    int scoreMultiplier = 0;
    std::shared_ptr<LandGrid> landGrid;
    GameParameters parameters;
    std::shared_ptr<EquationGeneratorResponse> equations;
    Grid cells{};
    std::size_t initialTotalCorrectAnswers = 0;
    bool showSkillFilterOnStart = false;
    std::shared_ptr<IconWithText> bubble;
    std::shared_ptr<CandyCounter> playerCounter;
    std::shared_ptr<CandyCounter> opponentCounter;
    std::shared_ptr<Label> prompt;
    std::shared_ptr<Label> timer;
    std::shared_ptr<PlayStrategy> strategy;
    BoardTiles tiles;
    std::unique_ptr<TipRunner> tipRunner;
    bool tipRunnerExited = false;
};

} // namespace quorvane
