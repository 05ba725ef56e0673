#pragma once
// The screen that hosts a playing field, as powers, play strategies and story
// executors reach it: eating candies, looking tiles up, sounds, the land
// grid, the round's start and end, the two-player handshake. The board
// scene implements all of it; the story scene and the world menu answer what
// they need. Lives here because powers call it; an event context holds the
// screen through it, and the screen (a node) owns its characters.
//
// Operations that a screen layer already has as a node (getChildByTag,
// getParent, getRotation, getAnchorPoint, getPosition, playSound) keep the
// engine's signatures, so a layer answers them by forwarding to its base.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/twoplayer/GameBeginMessage.h"
#include "platform/engine/Point.h"

namespace quorvane {

class Character;
class Event;
class IconWithText;
class LandGrid;
class Node;
class SoundSource;

class GameController {
public:
    // --- what a candy tile's tag says ---
    static constexpr std::int64_t TileTagCorrect = -8888;
    static constexpr std::int64_t TileTagHinted = -8890;
    static constexpr std::int64_t TileTagEaten = -8889;
    // Only in the board's cell records: a cell without a candy.
    static constexpr std::int64_t TileTagEmpty = -1;
    // Tiles are named after their cell: column, then row ("3x0").
    static constexpr const char* TileNameFormat = "%dx%d";

    // --- the board's node tags and z-orders ---
    static constexpr std::int64_t BoardLayerTag = 1000;
    static constexpr int BoardLayerZ = 1;
    static constexpr int BackgroundZ = 0;
    static constexpr int DiamondFireZ = 1;
    static constexpr std::int64_t CandyCounterTag = 9108;
    static constexpr int CandyCounterZ = 2;
    static constexpr int CandyTileZ = 5;
    static constexpr std::int64_t SettingsButtonTag = 4732;
    static constexpr std::int64_t SettingsButtonWidgetTag = 5580;
    static constexpr int SettingsButtonZ = 10;
    static constexpr int FlyingCandyZ = 15;
    static constexpr std::int64_t OverlayTag = 9189;
    static constexpr std::int64_t RightOverlayTag = 9190;
    static constexpr int OverlayZ = 50;
    static constexpr std::int64_t PromptLabelTag = 9090;
    static constexpr int PromptLabelZ = 100;
    static constexpr std::int64_t TimerLabelTag = 99;
    static constexpr int TimerLabelZ = 0;
    static constexpr std::int64_t ImpactIconTag = 301;
    static constexpr int ImpactIconZ = 100;
    static constexpr std::int64_t WarHammerTag = 302;
    static constexpr int WarHammerZ = 100;
    // The flash message's tag and z-order are QuorvaneActLayerBase's, which draws it.
    static constexpr std::int64_t SpeechBubbleTag = 786;
    static constexpr int SpeechBubbleZ = 999;
    static constexpr int ResultLayerZ = 1000;
    static constexpr std::int64_t SkillFilterTag = 9823;
    static constexpr int SkillFilterZ = 1000;
    static constexpr std::int64_t RefreshCoverTag = 4545;
    static constexpr int RefreshCoverZ = 9999;
    static constexpr std::int64_t ExitButtonTag = 1001;

    // The name of the tile of a cell.
    static std::string tileName(int column, int row);
    // Whether a tile's tag is a correct candy not yet eaten (hinted or not).
    static bool isCorrectTag(std::int64_t tag) { return tag == TileTagCorrect || tag == TileTagHinted; }
    // Whether a tile's tag is a wrong candy not yet eaten.
    static bool isWrongTag(std::int64_t tag)
    {
        return tag != TileTagCorrect && tag != TileTagHinted && tag != TileTagEaten;
    }

    virtual ~GameController() = default;

    // 0-1: sounds.
    virtual std::shared_ptr<SoundSource> playSound(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& track) = 0;
    // 2-5: eating and changing candies.
    virtual void onEatCorrectAnswer(const std::shared_ptr<Character>& character,
                                    const std::shared_ptr<IconWithText>& tile, bool hinted) = 0;
    // The tile may be missing (an empty cell).
    virtual void onEatNeutralAnswer(const std::shared_ptr<Character>& character,
                                    const std::shared_ptr<IconWithText>& tile) = 0;
    virtual void onEatWrongAnswer(const std::shared_ptr<Character>& character,
                                  const std::shared_ptr<IconWithText>& tile) = 0;
    virtual void onChangeAnswer(const std::shared_ptr<Character>& character,
                                const std::shared_ptr<IconWithText>& tile) = 0;
    // 6-11: tiles and the grid.
    virtual std::shared_ptr<IconWithText> canProcessTile(const std::shared_ptr<Character>& character) = 0;
    virtual std::shared_ptr<IconWithText> findTileForLocation(int column, int row) = 0;
    // Cells of the uneaten correct candies, in board order.
    virtual std::vector<Point> getAnswersPositions() = 0;
    virtual int getTotalCorrectAnswers() = 0;
    virtual std::vector<Point> getInCorrectAnswersPositions() = 0;
    virtual std::shared_ptr<LandGrid> getLand() = 0;
    // 12-13.
    virtual std::shared_ptr<Node> getChildByTag(std::int64_t tag) const = 0;
    virtual void onAfterMovePlayer(const std::shared_ptr<Event>& event) = 0;
    // 14-25: the round.
    virtual void addCharactersAndBeginGame(bool begin) = 0;
    // The board as a two-player message; none when the board was not built.
    virtual std::optional<GameBeginMessage> initializeGame() = 0;
    virtual void initializeGameWithData(const GameBeginMessage& message) = 0;
    virtual bool isGameOver() const = 0;
    virtual void flashWrongAnswer(const std::string& tileText, std::int64_t tileTag, int mode) = 0;
    virtual void onBeforeGameOver() = 0;
    virtual void onAfterGameOver() = 0;
    virtual void showResultWith(const std::string& resultLayerClass) = 0;
    virtual void stopTouchesAndWait() = 0;
    virtual void startTouchesAndCancelWait() = 0;
    virtual void refreshBoard() = 0;
    virtual void prepareToRevealBoard() = 0;
    // 26-27: the engine scene holding the layer, and the layer's rotation.
    virtual Node* getParent() const = 0;
    virtual double getRotation() const = 0;
    // 28-36.
    virtual void onBeforeActualStart() = 0;
    virtual void onCollectCandyBy(const std::shared_ptr<Character>& character, const Point& cell) = 0;
    virtual void setupHudWithMessage(const std::string& message) = 0;
    virtual void hideHud() = 0;
    virtual void refreshPlayerScoreOnBoard() = 0;
    virtual void refreshOpponentScoreOnBoard() = 0;
    virtual void stopTouchesAndCounter() = 0;
    virtual std::shared_ptr<IconWithText> findCurrentTileForPlayer(const std::shared_ptr<Character>& character) = 0;
    virtual void endGameIfRequired() = 0;
    // 37-38: the layer's anchor point and position.
    virtual const Point& getAnchorPoint() const = 0;
    virtual const Point& getPosition() const = 0;
};

} // namespace quorvane
