#pragma once
// The one-player behaviour shared by every play strategy: Dovu and the
// level's ruveduz on the land, taps as move events, clock ticks as countdown
// events, the ruveduz swap a story character asks for, the candy counter and
// the overlay. The concrete strategies supply onEnter, onInitGame and the
// level, and override what their mode changes. The board layer owns its
// strategy; the strategy holds the layer weakly.
#include <memory>
#include <string>
#include <vector>

#include "board/PlayStrategy.h"
#include "data/names/ScreenNames.h"

namespace quorvane {

class BasePlayStrategy : public PlayStrategy, public std::enable_shared_from_this<BasePlayStrategy> {
public:
    static constexpr const char* CandyCounterImage = "counter-candy";
    static constexpr const char* OpponentCandyCounterImage = "counter-candy-yellow";
    static constexpr const char* ResultScreenName = ScreenNames::DefaultResultLayer;
    static constexpr int AboveCandiesZ = 10;
    static constexpr int BelowCandiesZ = 2;
    static constexpr int OtherCharacterZ = 12;
    static constexpr double FadeInSeconds = 0.5;
    // 0.8 on the 0-255 scale: the overlay starts see-through and the tips
    // darken it when they need the board dimmed.
    static constexpr double OverlayOpacity = 0.8 / 255.0;
    static constexpr double DefaultDelayBeforeGameStart = 0.1;
    static constexpr int DefaultSettingsButtonOpacity = 160;
    static constexpr int BoardColumns = 6;

    explicit BasePlayStrategy(std::shared_ptr<GameBoardDetail> detail);

    void addCharacters() override;
    std::shared_ptr<Character> getGoodCharacter() const override;
    std::shared_ptr<Character> getBadCharacter() const override;
    void eatWrongAnswerBy(const std::shared_ptr<Character>& character, const std::shared_ptr<Node>& tile) override;
    // Freezes the players; the scene's end-of-round steps come with the round.
    void gameOver(int reason) override;
    void moveGoodCharacterTo(int x, int y) override;
    void onCountDown(int secondsLeft) override;
    void onBeforeExit() override;
    void setController(const std::shared_ptr<GameController>& scene) override;
    // Ends the play in the history, fills the round record with the totals,
    // then refreshes the board or shows the result.
    void doPostGameOverActivities() override;
    virtual void actualShowResult();
    std::int32_t getExistingCandiesCount() override;
    void onTipEventExecuted() override {}
    int getMaxRows() const override;
    std::shared_ptr<PatternDetail> generateBoardPatternFor(int mode) override;
    std::shared_ptr<Action> runAction(const std::shared_ptr<Action>&) override { return nullptr; }
    std::optional<std::int32_t> getStudentId() const override;
    std::optional<std::int32_t> getOtherStudentId() const override;
    bool isCandyCounterVisible() const override { return true; }
    bool isCandyCounterForOpponentVisible() const override { return false; }
    std::string getCandyCounterImage() const override { return CandyCounterImage; }
    std::string getOpponentCandyCounterImage() const override { return OpponentCandyCounterImage; }
    std::int32_t getTotalCandiesWithPlayerIncludingCurrentRound() override;
    std::shared_ptr<CandyCounter> buildCandiesEatenLabel(double x, double y, const std::string& iconName) override;
    void addOverlay() override;
    std::shared_ptr<Node> getOverlay() const override;
    double getDefaultDelayBeforeGameStart() const override { return DefaultDelayBeforeGameStart; }
    void onAfterInitFromData() override {}
    void onCollectCandyBy(const std::shared_ptr<Character>&, const Point&) override {}
    bool isSettingsButtonToBeAdded() const override { return true; }
    int getSettingsButtonOpacityFor(int) const override { return DefaultSettingsButtonOpacity; }
    void stopBackgroundMusic() override {}
    bool isVoiceEnabled() const override { return voiceEnabled; }
    void setIsVoiceEnabled(bool enabled) override { voiceEnabled = enabled; }
    const std::shared_ptr<GameBoardDetail>& gameBoardDetail() const override { return detail; }
    void setGameBoardDetail(std::shared_ptr<GameBoardDetail> value) override;
    // The candies the player has eaten on this board alone, hinted ones
    // included: a practice round keeps one record, and so one running
    // count, over all its boards.
    std::int32_t candiesEatenOnBoard() const;

    // --- the halves of addCharacters, and what they use ---
    virtual void onAddPlayers(const SceneStrategy& level);
    virtual void onAddOthers(const SceneStrategy& level);
    virtual void addGoodCharacter(const SceneStrategy& level);
    virtual void addBadCharacter(const SceneStrategy& level);
    // The ruveduz class to create; none for no ruveduz.
    virtual std::optional<std::string> getBadCharacterName(const SceneStrategy& level);
    // A ruveduz by class name at a cell; an unknown name adds nothing.
    void addOtherPlayer(const std::string& characterClass, int x, int y);
    void addPlayerToGrid(const std::shared_ptr<Character>& character, bool aboveCandies);
    void movePlayer(const std::shared_ptr<Character>& character, float x, float y);
    std::shared_ptr<Character> getOtherPlayerCharacter(const std::shared_ptr<Character>& character) const;
    std::shared_ptr<Character> getOtherCharacter() const;
    void informOtherPlayersAboutCountDown(int secondsLeft);
    void informOthersAboutCountDown(int secondsLeft);
    // The callback of a story character's swap: {event, context} whose
    // event carries [ruveduz class name, grid point].
    void changeBadCharacter(const std::any& callbackObject);
    void stopEventPropogationOnCharacters();
    virtual std::shared_ptr<CandyCounter> getCandyCounter(double x, double y, const std::string& iconName);
    virtual std::string getResultScreenName() const { return ResultScreenName; }
    virtual bool refreshBoard() { return false; }
    virtual bool shouldUpdateStoryProgress() const { return true; }

    const std::vector<std::shared_ptr<Character>>& getPlayers() const { return players; }
    const std::vector<std::shared_ptr<Character>>& getOthers() const { return others; }
    std::shared_ptr<GameController> getScene() const { return scene.lock(); }

protected:
    // The scene as a node, for adding characters and the overlay.
    std::shared_ptr<Node> getSceneNode() const { return sceneNode.lock(); }

private:
    // Gives a character's powers what they need of the round's learner, so
    // no power asks the session or the store itself.
    void handLearnerTo(Character& character) const;
    std::shared_ptr<class BaseEventContext> makeContext(const std::shared_ptr<Character>& good,
                                                        const std::shared_ptr<Character>& bad) const;

    std::vector<std::shared_ptr<Character>> players;
    std::vector<std::shared_ptr<Character>> others;
    bool voiceEnabled = true;
    std::weak_ptr<GameController> scene;
    std::weak_ptr<Node> sceneNode;
    std::shared_ptr<GameBoardDetail> detail;
    // The record's running count when this board began; a strategy lives
    // for one board.
    std::int32_t candiesEatenBeforeBoard = 0;
};

} // namespace quorvane
