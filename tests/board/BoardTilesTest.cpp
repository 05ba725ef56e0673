// The board's tiles: found by their cell whatever the order they were placed
// in, their equation index kept even where a candy without text leaves a
// gap, and the right and wrong cells read from the tags as they are now.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "board/BoardTiles.h"
#include "characters/GameController.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

std::shared_ptr<IconWithText> tileTagged(std::int64_t tag)
{
    auto tile = std::make_shared<IconWithText>();
    tile->setTag(tag);
    return tile;
}

TEST(BoardTilesTest, ATileIsFoundByItsCellAndKeepsItsEquationIndex)
{
    BoardTiles tiles;
    const auto first = tileTagged(GameController::TileTagCorrect);
    const auto second = tileTagged(4);
    const auto third = tileTagged(GameController::TileTagCorrect);
    // Index 1 belongs to a candy without text, which has no tile.
    tiles.add(first, 0, 2, 0);
    tiles.add(second, 2, 0, 1);
    tiles.add(third, 3, 5, 3);

    EXPECT_EQ(tiles.at(2, 0), first);
    EXPECT_EQ(tiles.at(0, 1), second);
    EXPECT_EQ(tiles.at(5, 3), third);
    EXPECT_FALSE(tiles.at(0, 0));
    EXPECT_FALSE(tiles.at(3, 5));

    EXPECT_EQ(tiles.equationIndexOf(*first), 0U);
    EXPECT_EQ(tiles.equationIndexOf(*second), 2U);
    EXPECT_EQ(tiles.equationIndexOf(*third), 3U);
    const auto stranger = tileTagged(GameController::TileTagCorrect);
    EXPECT_FALSE(tiles.equationIndexOf(*stranger));

    tiles.clear();
    EXPECT_FALSE(tiles.at(2, 0));
    EXPECT_FALSE(tiles.equationIndexOf(*first));
}

TEST(BoardTilesTest, RightAndWrongCellsFollowTheTagsAsTheyAreNow)
{
    struct Case {
        const char* what;
        std::int64_t tag;
        bool right;
        bool wrong;
    };
    const std::vector<Case> cases{
        {"a right candy", GameController::TileTagCorrect, true, false},
        {"a hinted right candy", GameController::TileTagHinted, true, false},
        {"an eaten candy", GameController::TileTagEaten, false, false},
        {"a wrong candy", 7, false, true},
        {"a wrong candy whose answer is 0", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardTiles tiles;
        const auto tile = tileTagged(GameController::TileTagCorrect);
        tiles.add(tile, 0, 3, 2);
        // Eating, hints and a changed equation retag the tile in place.
        tile->setTag(c.tag);
        const std::vector<Point> cell{Point{3.0, 2.0}};
        EXPECT_EQ(tiles.rightCells(), c.right ? cell : std::vector<Point>{});
        EXPECT_EQ(tiles.wrongCells(), c.wrong ? cell : std::vector<Point>{});
        EXPECT_EQ(tiles.describeRightCells(), c.right ? " (3,2)" : "");
    }
}

TEST(BoardTilesTest, CellsComeInTheOrderTheTilesWerePlaced)
{
    BoardTiles tiles;
    tiles.add(tileTagged(GameController::TileTagCorrect), 0, 4, 0);
    tiles.add(tileTagged(9), 1, 1, 1);
    tiles.add(tileTagged(GameController::TileTagHinted), 2, 0, 2);
    tiles.add(tileTagged(3), 3, 5, 2);
    EXPECT_EQ(tiles.rightCells(), (std::vector<Point>{Point{4.0, 0.0}, Point{0.0, 2.0}}));
    EXPECT_EQ(tiles.wrongCells(), (std::vector<Point>{Point{1.0, 1.0}, Point{5.0, 2.0}}));
    EXPECT_EQ(tiles.describeRightCells(), " (4,0) (0,2)");
}

} // namespace
} // namespace quorvane
