/*
 * Stands in for the game controller of an event context, with every answer drawn from one map of
 * tiles keyed by column and row that tests fill through setTag. Lookups by cell, by tag kind and
 * by a character's ground position all read that map, the last through the land given at
 * construction, which is also what getLand returns. Answer, move and collection hooks append a
 * text line to calls and played files go to sounds, so tests compare those vectors. The other
 * overrides do nothing and return null, false, zero or an empty optional.
 */
#pragma once
// A screen for event contexts in tests: a board of candy tiles by cell
// (setTag), a log of the calls the powers make ("<operation> <details>") and
// of the sounds they play. What it does not record it answers with nothing;
// the land it hands out is the one it was given.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/land/LandGrid.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Node.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

class FakeGameController : public GameController {
public:
    // With the default null land, findCurrentTileForPlayer, and through it canProcessTile, always
    // return null.
    explicit FakeGameController(std::shared_ptr<LandGrid> grid = nullptr) : land(std::move(grid)) {}

    // --- the board ---
    // Puts a tile with the tag on the cell (replacing any).
    void setTag(int column, int row, std::int64_t tag)
    {
        auto tile = std::make_shared<IconWithText>();
        tile->setTag(tag);
        // Naming the tile with GameController::tileName lets the logged calls identify the cell.
        tile->setName(GameController::tileName(column, row));
        tiles[{column, row}] = tile;
    }
    std::shared_ptr<IconWithText> tileAt(int column, int row) const
    {
        const auto found = tiles.find({column, row});
        // A cell without a tile answers null.
        return found == tiles.end() ? nullptr : found->second;
    }
    // Cells holding tiles with a tag the test picks, in board order (rows, then columns).
    template <class Predicate>
    std::vector<Point> cellsWhere(Predicate predicate) const
    {
        std::vector<Point> cells;
        // Only cells 0 to 5 in each direction are scanned, to match the six by six tablet grid;
        // tiles set outside that range never appear in the position lists.
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                auto tile = tileAt(column, row);
                if (tile && predicate(tile->getTag())) {
                    // x holds the column and y the row, the same order setTag and tileAt use.
                    cells.push_back(Point{double(column), double(row)});
                }
            }
        }
        return cells;
    }

    std::shared_ptr<SoundSource> playSound(const std::string& file) override
    {
        sounds.push_back(file);
        // Callers get no source back, so anything they would do to a playing sound is skipped.
        return nullptr;
    }
    void playBackgroundMusic(const std::string&) override {}
    void onEatCorrectAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>& tile,
                            bool hinted) override
    {
        calls.push_back("correct " + tile->getName() + (hinted ? " hinted" : ""));
    }
    void onEatNeutralAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>& tile) override
    {
        // A null tile is logged as 'none' instead of a name.
        calls.push_back("neutral " + (tile ? tile->getName() : std::string("none")));
    }
    void onEatWrongAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>& tile) override
    {
        calls.push_back("wrong " + tile->getName());
    }
    void onChangeAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>& tile) override
    {
        calls.push_back("change " + (tile ? tile->getName() : std::string("none")));
    }
    std::shared_ptr<IconWithText> canProcessTile(const std::shared_ptr<Character>& character) override
    {
        return findCurrentTileForPlayer(character);
    }
    std::shared_ptr<IconWithText> findTileForLocation(int column, int row) override { return tileAt(column, row); }
    std::vector<Point> getAnswersPositions() override
    {
        // Correct and wrong positions come from the same scan, split by
        // GameController::isCorrectTag and isWrongTag.
        return cellsWhere([](std::int64_t tag) { return GameController::isCorrectTag(tag); });
    }
    // Tests set totalCorrect directly; it stays 0 otherwise.
    int getTotalCorrectAnswers() override { return totalCorrect; }
    std::vector<Point> getInCorrectAnswersPositions() override
    {
        return cellsWhere([](std::int64_t tag) { return GameController::isWrongTag(tag); });
    }
    std::shared_ptr<LandGrid> getLand() override { return land; }
    std::shared_ptr<Node> getChildByTag(std::int64_t) const override { return nullptr; }
    void onAfterMovePlayer(const std::shared_ptr<Event>& event) override
    {
        calls.push_back("moved " + std::to_string(event->type()));
    }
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
    Node* getParent() const override { return nullptr; }
    double getRotation() const override { return 0.0; }
    void onBeforeActualStart() override {}
    void onCollectCandyBy(const std::shared_ptr<Character>&, const Point& cell) override
    {
        // The cell's coordinates are truncated to int before naming.
        calls.push_back("collect " + GameController::tileName(int(cell.x), int(cell.y)));
    }
    void setupHudWithMessage(const std::string&) override {}
    void hideHud() override {}
    void refreshPlayerScoreOnBoard() override {}
    void refreshOpponentScoreOnBoard() override {}
    void stopTouchesAndCounter() override {}
    std::shared_ptr<IconWithText> findCurrentTileForPlayer(const std::shared_ptr<Character>& character) override
    {
        if (!land || !character) {
            return nullptr;
        }
        // The tile is looked up from the character's ground position on the land's grid.
        const Point ground = character->getGroundPosition();
        const Point cell = land->content2GridCoord(float(ground.x), float(ground.y), true);
        return tileAt(int(cell.x), int(cell.y));
    }
    void endGameIfRequired() override {}
    // Both return a reference to the same default member, which stays valid while the fake lives.
    const Point& getAnchorPoint() const override { return origin; }
    const Point& getPosition() const override { return origin; }

    // Public, so tests can read the logs and prepare the board or totals directly.
    std::shared_ptr<LandGrid> land;
    std::map<std::pair<int, int>, std::shared_ptr<IconWithText>> tiles;
    int totalCorrect = 0;
    std::vector<std::string> calls;
    std::vector<std::string> sounds;

private:
    Point origin;
};

} // namespace quorvane
