#pragma once
// How near two characters stand, as the contact attacks judge it: cells of
// ground positions on the land grid, and the ground x distance on one row.
// Plain functions over a context; nothing is kept.
#include <memory>

#include "platform/engine/Point.h"

namespace quorvane {

class Character;
class LandGrid;

class Contact {
public:
    // The character's cell (negative coordinates raised to 0).
    static Point cellOf(const Character& character, const LandGrid& land);
    static bool sameRow(const Character& first, const Character& second, const LandGrid& land);
    static bool sameCell(const Character& first, const Character& second, const LandGrid& land);
    // Same row, and the ground x difference below `distance`.
    static bool sameRowCloserThan(const Character& first, const Character& second, const LandGrid& land,
                                  double distance);
    // Whether the second stands to the right of the first.
    static bool isRightOf(const Character& first, const Character& second);
};

} // namespace quorvane
