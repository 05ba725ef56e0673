/*
 * Builds a tile's name from its cell, column first: column 3, row 0 gives "3x0".
 */
#include "characters/GameController.h"

namespace quorvane {

std::string GameController::tileName(int column, int row)
{
    return std::to_string(column) + "x" + std::to_string(row);
}

} // namespace quorvane
