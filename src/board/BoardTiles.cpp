/*
 * Keeps one record per tile in a vector, in the order the tiles were placed. Lookups by cell or by
 * tile are linear scans that return the first match, or nullptr or nullopt when there is none. The
 * right and wrong cell lists read each tile's tag as it is now, through GameController's tag
 * tests.
 */
#include "board/BoardTiles.h"

#include <fmt/format.h>

#include "characters/GameController.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

void BoardTiles::add(std::shared_ptr<IconWithText> tile, std::size_t equationIndex, int column, int row)
{
    records.push_back(Record{std::move(tile), equationIndex, column, row});
}

std::shared_ptr<IconWithText> BoardTiles::at(int column, int row) const
{
    for (const auto& record : records) {
        // If two records share a cell, the one added first is returned.
        if (record.column == column && record.row == row) {
            return record.tile;
        }
    }
    return nullptr;
}

std::optional<std::size_t> BoardTiles::equationIndexOf(const IconWithText& tile) const
{
    for (const auto& record : records) {
        // Matches by address, so only the very tile object that was added is found.
        if (record.tile.get() == &tile) {
            return record.equationIndex;
        }
    }
    return std::nullopt;
}

std::vector<Point> BoardTiles::rightCells() const
{
    return cellsWhere(&GameController::isCorrectTag);
}

std::vector<Point> BoardTiles::wrongCells() const
{
    return cellsWhere(&GameController::isWrongTag);
}

std::string BoardTiles::describeRightCells() const
{
    std::string text;
    for (const Point& cell : rightCells()) {
        // The cell (2,3) adds " (2,3)". An empty board gives an empty string.
        text += fmt::format(" ({},{})", static_cast<int>(cell.x), static_cast<int>(cell.y));
    }
    return text;
}

std::vector<Point> BoardTiles::cellsWhere(bool (*tagTest)(std::int64_t)) const
{
    // The tag is read now: eating, hints and changes retag a tile in place.
    std::vector<Point> cells;
    for (const auto& record : records) {
        // Dereferences each record's tile, so every added tile must be set.
        if (tagTest(record.tile->getTag())) {
            cells.push_back(Point{double(record.column), double(record.row)});
        }
    }
    return cells;
}

} // namespace quorvane
