#pragma once
// A screen to watch the attack powers (`quorvane --screen AttackDemo`), one
// after the other on a row of the board: Dovu's hammer battle with TikTok,
// Zazorare pushing Dovu away, and DarkFly's push. The layer answers the
// GameController operations the powers use, holds the impact icon (tag 301)
// and the war hammer (tag 302); it owns its grid and characters and takes
// them off the stage on exit.
#include <memory>
#include <optional>
#include <string>

#include "characters/GameController.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class BaseEventContext;
class Character;
class LandGrid;
class SceneNode;
class SkeletonCharacter;

class AttackDemoLayer : public QuorvaneLayerBase, public GameController {
public:
    static constexpr const char* ScreenName = "AttackDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr const char* ImpactImage = "Assets/image/quorvane/battle/impact.webp";
    static constexpr const char* WarHammerImage = "dovu/wepon_1.webp";
    static constexpr const char* World = "monster";
    static constexpr int GridSize = 6;
    static constexpr int Row = 3;
    static constexpr int CharacterZ = 10;
    // When each act starts, in seconds from the screen's start.
    static constexpr double HammerAt = 0.25;
    static constexpr double PushAt = 5.25;
    static constexpr double FlyPushAt = 8.5;

    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
    void onExit() override;

    const std::shared_ptr<SkeletonCharacter>& getDovu() const { return dovu; }
    // The villain of the current act.
    const std::shared_ptr<SkeletonCharacter>& getVillain() const { return villain; }

    // --- GameController: what the demo's powers ask; the rest does nothing ---
    std::shared_ptr<SoundSource> playSound(const std::string& file) override;
    void playBackgroundMusic(const std::string& track) override;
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

private:
    // Replaces the villain by a new one of the class on the cell.
    void bringVillain(const std::string& className, int column);
    void place(const std::shared_ptr<SkeletonCharacter>& character, int column);
    std::shared_ptr<BaseEventContext> makeContext();
    void startHammer();
    void startPush();
    void startFlyPush();
    // Dovu walks along the row to the column.
    void walkDovuTo(int column);

    std::shared_ptr<LandGrid> land;
    std::shared_ptr<SkeletonCharacter> dovu;
    std::shared_ptr<SkeletonCharacter> villain;
};

} // namespace quorvane
