// The land grid's arithmetic on a tablet and a phone, its margins and
// bounds, and the strips it lays for both worlds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterTest.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/Sprite.h"

namespace quorvane {
namespace {

// Checks LandGrid's conversions between cells and content points, its touch margins, its bounds
// and the land strips it creates and places. It uses CharacterTest's tablet board grid and grids
// built directly with the phone profile or with absurd sizes. Expected values are worked from the
// sizes: tablet cells are 167 x 116 with a height offset of 9, so cell (0,0) stands at (93, 593)
// and cell (5,5) at (928, 13). stripName cuts a strip's image path down to a bare name, so strip
// order compares as plain strings. Most tests are tables of cases, and SCOPED_TRACE names the case
// that fails.
class LandGridTest : public CharacterTest {
protected:
    // Keeps what follows the last slash and drops the five characters of .webp, so ".../Row3.webp"
    // gives Row3.
    static std::string stripName(const std::shared_ptr<LandRow>& strip)
    {
        const std::string& path = strip->getRowImagePath();
        const auto slash = path.find_last_of('/');
        return path.substr(slash + 1, path.size() - slash - 1 - std::string(".webp").size());
    }
};

TEST_F(LandGridTest, TabletBoardCellsAndStandingPoints)
{
    // x = 10 + column x 167 + 83, the half cell truncated: column 5 gives 928. y = 9 + (5 - row) x
    // 116 + 4: row 0 gives 593 and row 5 gives 13, so row 0 is the top row.
    auto grid = tabletBoardGrid();
    EXPECT_EQ(grid->cellWidth(), 167);
    EXPECT_EQ(grid->cellHeight(), 116);
    EXPECT_DOUBLE_EQ(grid->heightOffset(), 9.0);
    EXPECT_EQ(grid->grid2ContentCoord(0, 0), (Point{93, 593}));
    EXPECT_EQ(grid->grid2ContentCoord(5, 5), (Point{928, 13}));
    // Left of the grid the half cell is taken away, towards zero.
    EXPECT_EQ(grid->grid2ContentCoord(-1, 5), (Point{-240, 13}));
}

TEST_F(LandGridTest, PhoneBoardCellsFollowTheSameFormulas)
{
    DeviceProfile::setCurrent(DeviceProfile::phone());
    // 1136 x 640: overheads 640 / 12 = 53 and 640 x 4 / 768 = 3, four rows.
    LandGrid grid(4, 6, 53, 3, false, "monster", 4.0f);
    EXPECT_EQ(grid.cellWidth(), (1136 - 20) / 6); // 186
    EXPECT_EQ(grid.cellHeight(), (640 - 53 - 3) / 4); // 146
    EXPECT_DOUBLE_EQ(grid.heightOffset(), 18.0 * 640 / 768); // 15
    EXPECT_EQ(grid.grid2ContentCoord(0, 0), (Point{10 + 93, 15 + 3 * 146 + 3}));
    EXPECT_EQ(grid.grid2ContentCoord(5, 3), (Point{10 + 5 * 186 + 93, 15 + 3}));
    // Every cell's standing point on the phone grid maps back to the same cell.
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 4; ++y) {
            const Point point = grid.grid2ContentCoord(x, y);
            EXPECT_EQ(grid.content2GridCoord(point.x, point.y), (Point{double(x), double(y)})) << x << "," << y;
        }
    }
}

TEST_F(LandGridTest, EveryCellRoundTripsAndPointsHighInACellBelongToTheRowAbove)
{
    auto grid = tabletBoardGrid();
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 6; ++y) {
            const Point point = grid->grid2ContentCoord(x, y);
            EXPECT_EQ(grid->content2GridCoord(point.x, point.y), (Point{double(x), double(y)})) << x << "," << y;
        }
    }
    // Row 3's standing point, the base for the offsets below.
    const Point row3 = grid->grid2ContentCoord(2, 3);
    struct Case {
        double cellsAbove;
        double expectedRow;
    };
    // A point up to 0.75 of a cell height above row 3's standing point still maps to row 3. From
    // 0.8 it maps to row 2.
    for (const Case& c : std::vector<Case>{{0.0, 3}, {0.5, 3}, {0.75, 3}, {0.8, 2}, {1.0, 2}}) {
        SCOPED_TRACE(c.cellsAbove);
        const double y = row3.y + c.cellsAbove * grid->cellHeight();
        EXPECT_EQ(grid->content2GridCoord(row3.x, y).y, c.expectedRow);
    }
    // y = 700 lies above the top row. With the clamping flag the answer is (0,0); without it the
    // row is negative.
    EXPECT_EQ(grid->content2GridCoord(2, 700, true), (Point{0, 0}));
    EXPECT_LT(grid->content2GridCoord(2, 700).y, 0);
}

TEST_F(LandGridTest, TouchesInTheOuterMarginsAreInvalid)
{
    auto grid = tabletBoardGrid();
    struct Case {
        Point touch;
        bool invalid;
    };
    // Margins: 167 / 5 = 33 at the sides, 116 / 20 = 5 at the bottom,
    // 116 / 5 + 64 = 87 at the top (768 - 87 = 681).
    const std::vector<Case> cases{
        {{32, 300}, true}, {{33, 300}, false},  {{991, 300}, false}, {{992, 300}, true}, {{500, 4}, true},
        {{500, 5}, false}, {{500, 681}, false}, {{500, 682}, true},  {{1, 300}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.touch.x << "," << c.touch.y);
        EXPECT_EQ(grid->isInvalidTouch(c.touch), c.invalid);
    }
    // All 36 cells are checked: half a cell above any standing point is always a valid touch.
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 6; ++y) {
            const Point standing = grid->grid2ContentCoord(x, y);
            EXPECT_FALSE(grid->isInvalidTouch(Point{standing.x, standing.y + grid->cellHeight() / 2.0}));
        }
    }
}

TEST_F(LandGridTest, BoundsHoldTheGridUnlessValidationsAreBypassed)
{
    auto checked = tabletBoardGrid();
    // Built with true in the fifth argument, this grid accepts all five cells, even those outside
    // 6 x 6.
    LandGrid bypassed(6, 6, 64, 4, true, "monster", 6.0f);
    struct Case {
        Point cell;
        bool inside;
    };
    const std::vector<Case> cases{{{0, 0}, true}, {{5, 5}, true}, {{6, 0}, false}, {{0, 6}, false}, {{-1, 2}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
        EXPECT_EQ(checked->isPositionWithinBounds(c.cell), c.inside);
        EXPECT_TRUE(bypassed.isPositionWithinBounds(c.cell));
    }
}

TEST_F(LandGridTest, EachWorldHasItsSixStripsAndRowsTakeThemBottomUpFromTheEndIndex)
{
    // The magic world lays Row1 to Row6 in order.
    LandGrid magic(6, 6, 64, 4, false, "magic", 6.0f);
    std::vector<std::string> names;
    for (const auto& strip : magic.landRows()) {
        names.push_back(strip->getRowImagePath());
    }
    EXPECT_EQ(names.front(), "Assets/image/quorvane/magic/land/Row1.webp");
    EXPECT_EQ(names.back(), "Assets/image/quorvane/magic/land/Row6.webp");

    auto grid = tabletBoardGrid();
    names.clear();
    for (const auto& strip : grid->landRows()) {
        names.push_back(stripName(strip));
    }
    // The monster world's six strips repeat Row1 and Row3.
    EXPECT_EQ(names, (std::vector<std::string>{"Row1", "Row2", "Row3", "Row4", "Row1", "Row3"}));

    // With 2 as the third argument, bottom row 5 takes landRows[2] (Row3). Each row above takes
    // the next strip, wrapping from index 5 to 0: Row3, Row4, Row1, Row3, Row1, Row2.
    grid->addToParent(*scene, 0, 2, 6);
    names.clear();
    for (int row = 5; row >= 0; --row) {
        names.push_back(stripName(grid->getRowForGridPositionY(row)));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Row3", "Row4", "Row1", "Row3", "Row1", "Row2"}));

    // Every strip is 5.8 cells wide, centred, and stands 10 points below its row.
    const auto bottom = grid->getRowForGridPositionY(5)->getSprite();
    ASSERT_TRUE(bottom);
    // 167 x 5.8 = 968.6 wide, centred at x 512 on the 1024-point width. Row 5 sits at y -10, and
    // row 0 at 5 x 116 - 10 = 570.
    EXPECT_NEAR(bottom->getBoundingBox().size.width, 167 * 5.8, 1e-6);
    EXPECT_EQ(bottom->getPosition(), (Point{512, -10}));
    EXPECT_EQ(grid->getRowForGridPositionY(0)->getSprite()->getPosition(), (Point{512, 5 * 116 - 10}));
    // Each standing point is raised by the height offset and `offsetY` strip heights.
    const double stripHeight = bottom->getBoundingBox().size.height;
    EXPECT_GT(stripHeight, 0.0);
    // Row 5 with offsetY 1.0: 13 plus one strip height, truncated.
    EXPECT_EQ(grid->grid2ContentCoord(0, 5, 1.0f).y, std::trunc(13 + stripHeight));
}

TEST_F(LandGridTest, AddingLandOneStripAtATimeStopsAfterTheSixth)
{
    // The calls alternate the inverted flag (odd calls true). The seventh call adds nothing,
    // leaving six children and no strip uncreated.
    LandGrid story(1, 6, 64, 4, true, "magic", 6.0f);
    for (int call = 0; call < 7; ++call) {
        story.addLandAt(3, call % 2 == 1, *scene);
    }
    EXPECT_EQ(scene->getChildrenCount(), 6u);
    EXPECT_EQ(story.getFirstNotCreatedLand(), nullptr);
    EXPECT_EQ(story.getFirstCreatedLand(), story.landRows().front());
    // The second strip was laid upside down.
    EXPECT_TRUE(story.landRows()[1]->isInverted());
    EXPECT_LT(story.landRows()[1]->getSprite()->getScaleY(), 0.0);
}

TEST_F(LandGridTest, AbsurdSizesGiveEmptyCellsRatherThanFaults)
{
    // Zero columns and a near-zero scale give zero-sized cells, content2GridCoord answers (0,0)
    // instead of failing, and a negative third argument still lays all six strips.
    LandGrid noColumns(6, 0, 64, 4, false, "monster", 0.0f);
    EXPECT_EQ(noColumns.cellWidth(), 0);
    EXPECT_EQ(noColumns.cellHeight(), 0);
    EXPECT_EQ(noColumns.content2GridCoord(300, 300), (Point{0, 0}));
    LandGrid tiny(6, 6, 64, 4, false, "monster", 1e-30f);
    EXPECT_EQ(tiny.cellHeight(), 0);
    noColumns.addToParent(*scene, 0, -7, 6);
    EXPECT_EQ(scene->getChildrenCount(), 6u);
}

} // namespace
} // namespace quorvane
