#pragma once
// One play mode's decisions about a round on one board: who is on the board,
// how the round is set up, what a tap and a clock tick do, and how the round
// closes. The board scene owns one per board layer (made by
// PlayStrategyFactory from the round record) and calls it at fixed moments.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Point.h"

namespace quorvane {

class Action;
class CandyCounter;
class Character;
class GameBoardDetail;
class GameController;
class Node;
class PatternDetail;
class SceneStrategy;

class PlayStrategy {
public:
    virtual ~PlayStrategy() = default;

    virtual void addCharacters() = 0;
    virtual std::shared_ptr<Character> getGoodCharacter() const = 0;
    virtual std::shared_ptr<Character> getBadCharacter() const = 0;
    virtual void eatWrongAnswerBy(const std::shared_ptr<Character>& character, const std::shared_ptr<Node>& tile) = 0;
    // 0 time out, 1 board finished or target reached.
    virtual void gameOver(int reason) = 0;
    virtual void onInitGame() = 0;
    virtual void moveGoodCharacterTo(int x, int y) = 0;
    virtual void onCountDown(int secondsLeft) = 0;
    virtual void onEnter() = 0;
    virtual void onBeforeExit() = 0;
    virtual void setController(const std::shared_ptr<GameController>& scene) = 0;
    virtual std::shared_ptr<const SceneStrategy> getCurrentSceneStrategy() = 0;
    virtual void doPostGameOverActivities() = 0;
    virtual std::int32_t getExistingCandiesCount() = 0;
    virtual void onTipEventExecuted() = 0;
    virtual int getMaxRows() const = 0;
    virtual std::shared_ptr<PatternDetail> generateBoardPatternFor(int mode) = 0;
    // Only the two-player strategies run actions of their own.
    virtual std::shared_ptr<Action> runAction(const std::shared_ptr<Action>& action) = 0;
    virtual std::optional<std::int32_t> getStudentId() const = 0;
    virtual std::optional<std::int32_t> getOtherStudentId() const = 0;
    virtual bool isCandyCounterVisible() const = 0;
    virtual bool isCandyCounterForOpponentVisible() const = 0;
    virtual std::string getCandyCounterImage() const = 0;
    virtual std::string getOpponentCandyCounterImage() const = 0;
    virtual std::int32_t getTotalCandiesWithPlayerIncludingCurrentRound() = 0;
    virtual std::shared_ptr<CandyCounter> buildCandiesEatenLabel(double x, double y, const std::string& iconName) = 0;
    virtual void addOverlay() = 0;
    virtual std::shared_ptr<Node> getOverlay() const = 0;
    virtual double getDefaultDelayBeforeGameStart() const = 0;
    virtual void onAfterInitFromData() = 0;
    virtual void onCollectCandyBy(const std::shared_ptr<Character>& character, const Point& cell) = 0;
    virtual bool isSettingsButtonToBeAdded() const = 0;
    // 0 (clear) to 255.
    virtual int getSettingsButtonOpacityFor(int attempt) const = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual bool isVoiceEnabled() const = 0;
    virtual void setIsVoiceEnabled(bool enabled) = 0;
    virtual const std::shared_ptr<GameBoardDetail>& gameBoardDetail() const = 0;
    virtual void setGameBoardDetail(std::shared_ptr<GameBoardDetail> detail) = 0;
};

} // namespace quorvane
