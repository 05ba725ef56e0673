#pragma once
// A screen that answers every GameController operation with nothing, for
// event contexts in tests; the land it hands out is the one it was given.
#include <memory>

#include "characters/GameController.h"
#include "characters/LandGrid.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Node.h"
#include "shell/IconWithText.h"

namespace quorvane {

class FakeGameController : public GameController {
public:
    explicit FakeGameController(std::shared_ptr<LandGrid> grid = nullptr) : land(std::move(grid)) {}

    std::shared_ptr<SoundSource> playSound(const std::string&) override { return nullptr; }
    void playBackgroundMusic(const std::string&) override {}
    void onEatCorrectAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&, bool) override {}
    void onEatNeutralAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&) override {}
    void onEatWrongAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&) override {}
    void onChangeAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&) override {}
    std::shared_ptr<IconWithText> canProcessTile(const std::shared_ptr<Character>&) override { return nullptr; }
    std::shared_ptr<IconWithText> findTileForLocation(int, int) override { return nullptr; }
    std::vector<Point> getAnswersPositions() override { return {}; }
    int getTotalCorrectAnswers() override { return 0; }
    std::vector<Point> getInCorrectAnswersPositions() override { return {}; }
    std::shared_ptr<LandGrid> getLand() override { return land; }
    std::shared_ptr<Node> getChildByTag(std::int64_t) const override { return nullptr; }
    void onAfterMovePlayer(const std::shared_ptr<Event>&) override {}
    void addCharactersAndBeginGame(bool) override {}
    GameBeginMessage initializeGame() override { return {}; }
    void initializeGameWithData(const GameBeginMessage&) override {}
    bool isGameOver() const override { return false; }
    void flashWrongAnswer(const std::string&, std::int64_t, int) override {}
    void onBeforeGameOver() override {}
    void onAfterGameOver() override {}
    void showResultWith(const std::string&) override {}
    void stopTouchesAndWait() override {}
    void startTouchesAndCancelWait() override {}
    void refreshBoard() override {}
    void prepareToRevealBoard() override {}
    Node* getParent() const override { return nullptr; }
    double getRotation() const override { return 0.0; }
    void onBeforeActualStart() override {}
    void onCollectCandyBy(const std::shared_ptr<Character>&, const Point&) override {}
    void setupHudWithMessage(const std::string&) override {}
    void hideHud() override {}
    void refreshPlayerScoreOnBoard() override {}
    void refreshOpponentScoreOnBoard() override {}
    void stopTouchesAndCounter() override {}
    std::shared_ptr<IconWithText> findCurrentTileForPlayer(const std::shared_ptr<Character>&) override
    {
        return nullptr;
    }
    void endGameIfRequired() override {}
    const Point& getAnchorPoint() const override { return origin; }
    const Point& getPosition() const override { return origin; }

    std::shared_ptr<LandGrid> land;

private:
    Point origin;
};

} // namespace quorvane
