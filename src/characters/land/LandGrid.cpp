/*
 * Builds the board geometry once from the view size. The cell width comes from the view width less
 * both left margins, the cell height from the usable height over maxPossibleRows, and the standing
 * offset from 768ths of the view height. The six strip objects are made up front, and addToParent
 * and addLandAt later create their sprites and record which strip draws each grid row. The two
 * coordinate methods convert between cells and content points using the same cell size, bottom
 * overhead and standing offset.
 */
#include "characters/land/LandGrid.h"

#include <cmath>

#include "platform/engine/Director.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Placeholder.h"

namespace quorvane {

namespace {
// Strip numbers of the six places; a world other than magic repeats 1 and 3.
constexpr int MagicStripNumbers[LandGrid::StripCount] = {1, 2, 3, 4, 5, 6};
constexpr int OtherStripNumbers[LandGrid::StripCount] = {1, 2, 3, 4, 1, 3};

// NaN, infinite values and magnitudes beyond 1e9 give 0, so a tiny maxPossibleRows yields a cell
// height of 0 instead of an undefined cast.
int truncateToInt(float value)
{
    // Out-of-range floats (an absurd maxPossibleRows) must not reach the cast.
    if (!std::isfinite(value) || std::abs(value) > 1.0e9f) {
        return 0;
    }
    return static_cast<int>(value);
}
} // namespace

LandGrid::LandGrid(int rows, int cols, int topOverhead, int bottomOverhead, bool byPassValidations, std::string world,
                   float maxPossibleRows)
    : rowCount(rows), colCount(cols), maxRows(maxPossibleRows), top(topOverhead), bottom(bottomOverhead),
      worldName(std::move(world)), byPass(byPassValidations), viewSize(Director::getSharedInstance().getWinSize())
{
    const bool magic = worldName == MagicWorld;
    for (int place = 0; place < StripCount; ++place) {
        const int number = magic ? MagicStripNumbers[place] : OtherStripNumbers[place];
        strips.push_back(std::make_shared<LandRow>(rowImagePath(worldName, number)));
    }
    const int width = static_cast<int>(viewSize.width);
    const int height = static_cast<int>(viewSize.height);
    // Example: a 1024-wide view with 6 columns gives (1024 - 20) / 6 = 167 by integer division. A
    // column count of zero or less gives 0 instead of a division.
    cellW = colCount > 0 ? (width - 2 * LeftMargin) / colCount : 0;
    // Example: a view 768 high with top 100, bottom 68 and maxPossibleRows 6 gives 600 / 6 = 100.
    cellH = maxRows > 0.0f ? truncateToInt(static_cast<float>(height - top - bottom) / maxRows) : 0;
    const double offset768 = DeviceProfile::current().isTablet() ? TabletHeightOffset768 : PhoneHeightOffset768;
    // A tablet view 768 high gets 9 points, and a phone view 1536 high gets 36.
    standingOffset = offset768 * viewSize.height / ReferenceHeight;
}

std::string LandGrid::rowImagePath(const std::string& world, int number)
{
    return Placeholder::fillFirst(Placeholder::fillFirst(RowImageFormat, "%@", world), "%d", std::to_string(number));
}

// --- strips ---

void LandGrid::addToParent(Node& parent, int offset, int endIndex, int rows)
{
    rowOffset = offset;
    // Maps grid rows offset .. offset + rows - 1. isPositionWithinBounds also counts its rows from
    // rowOffset.
    for (int i = 0; i < rowCount; ++i) {
        const int row = offset + i;
        // Wrapped into 0..5 also for a negative end index.
        const int strip = ((endIndex + rowCount - 1 - i) % StripCount + StripCount) % StripCount;
        stripOfRow[row] = strip;
        LandRow& land = *strips[static_cast<std::size_t>(strip)];
        createStrip(land, parent, row, false, rows);
        // rowHeight ends up as the height of the strip laid last, and grid2ContentCoord uses it to
        // scale offsetY.
        rowHeight = land.getHeight();
    }
}

void LandGrid::addLandAt(int row, bool inverted, Node& parent)
{
    if (auto land = getFirstNotCreatedLand()) {
        // The strip is placed as if the grid had maxPossibleRows rows, truncated to a whole
        // number.
        createStrip(*land, parent, row, inverted, truncateToInt(maxRows));
    }
}

void LandGrid::createStrip(LandRow& strip, Node& parent, int index, bool inverted, int rows) const
{
    const float x = static_cast<float>(viewSize.width / 2.0);
    const float y = static_cast<float>(-viewSize.height / StripYDivisor);
    strip.createAndAddToParent(parent, cellW, cellH, x, y, index, inverted, rows);
}

std::shared_ptr<LandRow> LandGrid::getRowForGridPositionY(int row) const
{
    const auto found = stripOfRow.find(row);
    // A row never laid by addToParent falls back to strip 0.
    const int strip = found == stripOfRow.end() ? 0 : found->second;
    return strips[static_cast<std::size_t>(strip)];
}

std::shared_ptr<LandRow> LandGrid::getFirstNotCreatedLand() const
{
    for (const auto& strip : strips) {
        if (!strip->isCreated()) {
            return strip;
        }
    }
    return nullptr;
}

std::shared_ptr<LandRow> LandGrid::getFirstCreatedLand() const
{
    for (const auto& strip : strips) {
        if (strip->isCreated()) {
            return strip;
        }
    }
    return nullptr;
}

// --- coordinates ---

Point LandGrid::grid2ContentCoord(float x, float y, float offsetY) const
{
    // For negative x the half cell is subtracted, with integer division rounding toward zero.
    // Example: x = -1 with cellW 167 gives 10 - 167 - 83 = -240.
    const int sign = x < 0.0f ? -1 : 1;
    const int halfCell = (cellW * sign) / 2;
    const float contentX =
        static_cast<float>(LeftMargin) + static_cast<float>(cellW) * x + static_cast<float>(halfCell);
    // Example with the sizes above: cell (2, 1) gives x = 10 + 334 + 83 = 427 and rowsAbove = (6 -
    // 1 - 1) * 100 + 68 = 468, so y = 9 + 468 = 477 on a tablet.
    const float rowsAbove = (maxRows - y - 1.0f) * static_cast<float>(cellH) + static_cast<float>(bottom);
    const double contentY = standingOffset + rowHeight * static_cast<double>(offsetY) + static_cast<double>(rowsAbove);
    return Point{std::trunc(static_cast<double>(contentX)), std::trunc(contentY)};
}

Point LandGrid::content2GridCoord(float x, float y) const
{
    // A grid without a cell size maps every point to (0, 0) instead of dividing by zero.
    if (cellW <= 0 || cellH <= 0) {
        return Point{};
    }
    // This inverts grid2ContentCoord: (427, 477) gives column trunc(417 / 167) = 2 and exact 6 -
    // (409 - 9) / 100 - 1 = 1.
    const float column = std::trunc((x - static_cast<float>(LeftMargin)) / static_cast<float>(cellW));
    const float exact = static_cast<float>(static_cast<double>(maxRows)
                                           - ((static_cast<double>(y) - bottom) - standingOffset) / cellH - 1.0);
    const float fraction = exact - std::trunc(exact);
    // exact 0.77 (y 500) stays row 1, and exact 0.17 (y 560) becomes row 0. A negative exact keeps
    // a negative fraction and is floored, so -0.5 gives -1.
    const float row = fraction >= UpperRowFraction ? std::ceil(exact) : std::floor(exact);
    return Point{column, row};
}

Point LandGrid::content2GridCoord(float x, float y, bool positiveValuesOnly) const
{
    Point cell = content2GridCoord(x, y);
    if (positiveValuesOnly) {
        // The clamp runs after rounding, so every row above the grid and every column to its left
        // collapse onto row 0 and column 0.
        cell.x = std::max(cell.x, 0.0);
        cell.y = std::max(cell.y, 0.0);
    }
    return cell;
}

bool LandGrid::isInvalidTouch(const Point& point) const
{
    const int side = cellW / SideMarginDivisor;
    // These are integer divisions. With cellW 167 and cellH 100, a touch is rejected when it is
    // closer than 33 points to either side, 5 to the bottom, or 20 plus the top overhead to the
    // top.
    return point.x < side || point.x > viewSize.width - side || point.y < cellH / BottomMarginDivisor
        || point.y > viewSize.height - cellH / TopMarginDivisor - top;
}

bool LandGrid::isPositionWithinBounds(const Point& gridPoint) const
{
    // With validations bypassed, every cell is accepted, even a negative one or one far off the
    // grid.
    if (byPass) {
        return true;
    }
    // A grid laid from a row offset counts its rows from there.
    return gridPoint.x >= 0 && gridPoint.x <= colCount - 1 && gridPoint.y >= rowOffset
        && gridPoint.y <= rowOffset + rowCount - 1;
}

} // namespace quorvane
