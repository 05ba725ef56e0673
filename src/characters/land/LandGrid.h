#pragma once
// The geometry characters stand on: a grid of columns by rows over the
// screen, drawn as strips of the world's land. It turns cells into standing
// points and back, rejects touches in the outer margins, tells whether a cell
// is on the grid and creates the strips. A scene owns its grid (shared with
// the event contexts of its characters).
//
// Grid (x, y): x the column from the left, y the row from the top. Content
// points: the engine's, y growing upwards. The arithmetic mixes integers,
// single and double precision on purpose, so every point lands on the same
// whole numbers as the board's layout always has.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/land/LandRow.h"
#include "platform/engine/Point.h"
#include "platform/engine/Size.h"

namespace quorvane {

class Node;

class LandGrid {
public:
    static constexpr int StripCount = 6;
    static constexpr int LeftMargin = 10;
    // Points added to every standing height, in 768ths of the view height.
    static constexpr double TabletHeightOffset768 = 9.0;
    static constexpr double PhoneHeightOffset768 = 18.0;
    static constexpr double ReferenceHeight = 768.0;
    // Strips stand this fraction of the view height below their row.
    static constexpr double StripYDivisor = 76.8;
    static constexpr const char* RowImageFormat = "Assets/image/quorvane/%@/land/Row%d.webp";
    static constexpr const char* MagicWorld = "magic";
    // A point this far into the cell above (from its standing point) counts
    // as that cell's row.
    static constexpr float UpperRowFraction = 0.25f;
    // Outer margins of touches: a fifth of a cell at the sides and the top,
    // a twentieth of a cell at the bottom.
    static constexpr int SideMarginDivisor = 5;
    static constexpr int BottomMarginDivisor = 20;
    static constexpr int TopMarginDivisor = 5;

    LandGrid(int rows, int cols, int topOverhead, int bottomOverhead, bool byPassValidations, std::string world,
             float maxPossibleRows);

    // --- strips ---
    // Lays strips under the grid's rows from grid row `offset` on: the bottom
    // row gets strip `endIndex`, each row above it the next strip, wrapping
    // after the sixth; `rows` is the row count the strips are placed for.
    void addToParent(Node& parent, int offset, int endIndex, int rows);
    // Creates the first strip not created yet at grid row `row`; nothing once
    // all six exist.
    void addLandAt(int row, bool inverted, Node& parent);
    // The strip drawing the row; the first strip for a row without one.
    std::shared_ptr<LandRow> getRowForGridPositionY(int row) const;
    std::shared_ptr<LandRow> getFirstNotCreatedLand() const;
    std::shared_ptr<LandRow> getFirstCreatedLand() const;

    // --- coordinates ---
    // The cell's standing point: its centre, its lower edge raised by the
    // height offset, plus `offsetY` strip heights.
    Point grid2ContentCoord(float x, float y) const { return grid2ContentCoord(x, y, 0.0f); }
    Point grid2ContentCoord(float x, float y, float offsetY) const;
    Point content2GridCoord(float x, float y) const;
    // With `positiveValuesOnly`, negative coordinates become 0.
    Point content2GridCoord(float x, float y, bool positiveValuesOnly) const;
    // Whether a touch lies in an outer margin and must be ignored.
    bool isInvalidTouch(const Point& point) const;
    bool isPositionWithinBounds(const Point& gridPoint) const;

    // --- accessors ---
    int rows() const { return rowCount; }
    int cols() const { return colCount; }
    float maxPossibleRows() const { return maxRows; }
    int topOverhead() const { return top; }
    int bottomOverhead() const { return bottom; }
    const std::string& world() const { return worldName; }
    bool byPassValidations() const { return byPass; }
    int offset() const { return rowOffset; }
    const Size& szWin() const { return viewSize; }
    int cellWidth() const { return cellW; }
    int cellHeight() const { return cellH; }
    double heightOffset() const { return standingOffset; }
    const std::vector<std::shared_ptr<LandRow>>& landRows() const { return strips; }

private:
    static std::string rowImagePath(const std::string& world, int number);
    void createStrip(LandRow& strip, Node& parent, int index, bool inverted, int rows) const;

    int rowCount = 0;
    int colCount = 0;
    float maxRows = 0.0f;
    int top = 0;
    int bottom = 0;
    std::string worldName;
    bool byPass = false;
    int rowOffset = 0;
    Size viewSize;
    int cellW = 0;
    int cellH = 0;
    double standingOffset = 0.0;
    std::vector<std::shared_ptr<LandRow>> strips;
    // Grid row -> index into strips.
    std::map<int, int> stripOfRow;
    double rowHeight = 0.0;
};

} // namespace quorvane
