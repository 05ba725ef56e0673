/*
 * The demo layer is both the screen and the GameController that the demo characters' powers call
 * back into. Its own state is the land, the three skeleton characters and the swap clock. getLand
 * hands the land to the powers, and the node questions answer from the layer's own Node. Five
 * increasing times in seconds sit beside five private start steps and a tick for the clock.
 */
#pragma once
// A screen to watch the magic powers (`quorvane --screen MagicPowersDemo`),
// one after the other: Vododuz's earthquake, Treevil's root, Hypno's hops,
// Platos's portals, and the dark magician swapping the ruveduz (its clock
// ticks twice a second). The layer answers the GameController operations
// the powers use; it owns its grid and characters and takes them off the
// stage on exit.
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

class MagicPowersDemoLayer : public QuorvaneLayerBase, public GameController {
public:
    // The name the screen is chosen by on the command line.
    static constexpr const char* ScreenName = "MagicPowersDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr const char* ImpactImage = "Assets/image/quorvane/battle/impact.webp";
    static constexpr const char* World = "magic";
    // The land is GridSize by GridSize cells.
    static constexpr int GridSize = 6;
    static constexpr int Row = 2;
    static constexpr int CharacterZ = 10;
    // The magician draws above the other characters, since 12 is greater than 10.
    static constexpr int MagicianZ = 12;
    // Times in seconds, increasing, which leave each power a few seconds before the next: 0.2,
    // 2.5, 5.0, 9.5 and 13.0.
    static constexpr double QuakeAt = 0.2;
    static constexpr double RootAt = 2.5;
    static constexpr double HypnosisAt = 5.0;
    static constexpr double PortalsAt = 9.5;
    static constexpr double SwapAt = 13.0;
    static constexpr double SwapTickSeconds = 0.5;

    // Static factory for the scene node that shows this screen.
    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
    void onExit() override;

    const std::shared_ptr<SkeletonCharacter>& getDovu() const { return dovu; }
    const std::shared_ptr<SkeletonCharacter>& getVillain() const { return villain; }
    const std::shared_ptr<SkeletonCharacter>& getMagician() const { return magician; }

    // --- GameController: what the demo's powers ask; the rest does nothing ---
    std::shared_ptr<SoundSource> playSound(const std::string& file) override;
    // Sound and music have bodies out of line, unlike the inline no-ops that follow.
    void playBackgroundMusic(const std::string& track) override;
    void onEatCorrectAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&, bool) override {}
    void onEatNeutralAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&) override {}
    void onEatWrongAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&) override {}
    void onChangeAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&) override {}
    // No tiles exist on this screen, so tile queries return null and position lists come back
    // empty.
    std::shared_ptr<IconWithText> canProcessTile(const std::shared_ptr<Character>&) override { return nullptr; }
    std::shared_ptr<IconWithText> findTileForLocation(int, int) override { return nullptr; }
    std::vector<Point> getAnswersPositions() override { return {}; }
    int getTotalCorrectAnswers() override { return 0; }
    std::vector<Point> getInCorrectAnswersPositions() override { return {}; }
    // The one board query with a real answer: powers that need the grid get the layer's own land,
    // which is null until it is made.
    std::shared_ptr<LandGrid> getLand() override { return land; }
    // Node and GameController both declare these node questions; each one forwards to the Node
    // side, so the layer answers for itself.
    std::shared_ptr<Node> getChildByTag(std::int64_t tag) const override { return Node::getChildByTag(tag); }
    void onAfterMovePlayer(const std::shared_ptr<Event>&) override {}
    void addCharactersAndBeginGame(bool) override {}
    std::optional<GameBeginMessage> initializeGame() override { return std::nullopt; }
    void initializeGameWithData(const GameBeginMessage&) override {}
    // Never over, since the demo has no end condition.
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
    void bringVillain(const std::string& className, const Point& cell);
    void place(const std::shared_ptr<SkeletonCharacter>& character, const Point& cell, int z);
    void putDovu(int column);
    std::shared_ptr<BaseEventContext> makeContext();
    void raiseOnVillain(int type);
    void startQuake();
    void startRoot();
    void startHypnosis();
    void startPortals();
    void startSwap();
    void tick();

    std::shared_ptr<LandGrid> land;
    std::shared_ptr<SkeletonCharacter> dovu;
    std::shared_ptr<SkeletonCharacter> villain;
    std::shared_ptr<SkeletonCharacter> magician;
    // The swap clock's count starts at 0 for each new layer and is kept between ticks.
    int clockValue = 0;
};

} // namespace quorvane
