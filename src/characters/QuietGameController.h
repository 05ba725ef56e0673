#pragma once
// A screen layer that stands where the board would for characters and their
// powers when there is no board: every board operation does nothing, node
// questions answer the layer's own, and sounds and music go through the
// layer. Story scenes and the character demo screens derive from it and
// answer only what they have (their land, their cells).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/GameController.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class QuietGameController : public QuorvaneLayerBase, public GameController {
public:
    std::shared_ptr<SoundSource> playSound(const std::string& file) override
    {
        return QuorvaneLayerBase::playSound(file);
    }
    void playBackgroundMusic(const std::string& track) override { QuorvaneLayerBase::playBackgroundMusic(track); }
    using QuorvaneLayerBase::playBackgroundMusic;
    void onEatCorrectAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&, bool) override {}
    void onEatNeutralAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&) override {}
    void onEatWrongAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&) override {}
    void onChangeAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&) override {}
    std::shared_ptr<IconWithText> canProcessTile(const std::shared_ptr<Character>&) override { return nullptr; }
    std::shared_ptr<IconWithText> findTileForLocation(int, int) override { return nullptr; }
    std::vector<Point> getAnswersPositions() override { return {}; }
    int getTotalCorrectAnswers() override { return 0; }
    std::vector<Point> getInCorrectAnswersPositions() override { return {}; }
    std::shared_ptr<Node> getChildByTag(std::int64_t tag) const override { return Node::getChildByTag(tag); }
    void onAfterMovePlayer(const std::shared_ptr<Event>&) override {}
    void addCharactersAndBeginGame(bool) override {}
    std::optional<GameBeginMessage> initializeGame() override { return std::nullopt; }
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
    Node* getParent() const override { return Node::getParent(); }
    double getRotation() const override { return Node::getRotation(); }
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
    const Point& getAnchorPoint() const override { return Node::getAnchorPoint(); }
    const Point& getPosition() const override { return Node::getPosition(); }

protected:
    // The character demo screens' land: a square grid of `gridSize` cells in
    // the world's look, and the hidden impact icon that attacks flash.
    std::shared_ptr<LandGrid> addDemoLand(int gridSize, const std::string& world, const std::string& impactImage);
};

} // namespace quorvane
