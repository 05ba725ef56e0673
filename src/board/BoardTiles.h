#pragma once
// The candy tiles of one board, each with the cell it stands on and the
// index of its equation in the round's response: how the board finds the
// tile of a cell, the equation of a tile, and where the right and wrong
// candies still stand. A tile is found by its cell, never by its place among
// the floating sprites, so a candy without text shifts nothing. Owned by its
// VortleScene, which empties it when the board leaves or starts again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Point.h"

namespace quorvane {

class IconWithText;

class BoardTiles {
public:
    void add(std::shared_ptr<IconWithText> tile, std::size_t equationIndex, int column, int row);
    void clear() { records.clear(); }

    std::shared_ptr<IconWithText> at(int column, int row) const;
    // The equation index of a tile of this board, if it is one.
    std::optional<std::size_t> equationIndexOf(const IconWithText& tile) const;
    // The cells (column, row) of the tiles whose tags say right (also a
    // hinted right candy) or wrong, in the order the tiles were placed.
    std::vector<Point> rightCells() const;
    std::vector<Point> wrongCells() const;
    // " (column,row)" for each right candy, for the log line of a built board.
    std::string describeRightCells() const;

private:
    struct Record {
        std::shared_ptr<IconWithText> tile;
        std::size_t equationIndex = 0;
        int column = 0;
        int row = 0;
    };

    std::vector<Point> cellsWhere(bool (*tagTest)(std::int64_t)) const;

    std::vector<Record> records;
};

} // namespace quorvane
