/*
 * Answers nearness questions about two characters from their ground positions. cellOf maps a
 * position to a grid cell with negative coordinates clamped to 0, and the row and cell tests
 * compare those cells as whole numbers. The distance and side tests use the raw ground x instead.
 */
#include "characters/land/Contact.h"

#include <cmath>

#include "characters/Character.h"
#include "characters/land/LandGrid.h"

namespace quorvane {

Point Contact::cellOf(const Character& character, const LandGrid& land)
{
    const Point ground = character.getGroundPosition();
    return land.content2GridCoord(static_cast<float>(ground.x), static_cast<float>(ground.y), true);
}

bool Contact::sameRow(const Character& first, const Character& second, const LandGrid& land)
{
    return static_cast<int>(cellOf(first, land).y) == static_cast<int>(cellOf(second, land).y);
}

bool Contact::sameCell(const Character& first, const Character& second, const LandGrid& land)
{
    const Point a = cellOf(first, land);
    const Point b = cellOf(second, land);
    return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.y) == static_cast<int>(b.y);
}

// Rows are compared by cell but distance by content x, so characters in neighbouring columns still
// pass when their x differ by less than `distance`.
bool Contact::sameRowCloserThan(const Character& first, const Character& second, const LandGrid& land, double distance)
{
    return sameRow(first, second, land)
        && std::abs(first.getGroundPosition().x - second.getGroundPosition().x) < distance;
}

bool Contact::isRightOf(const Character& first, const Character& second)
{
    // The test is strict, so an equal x does not count as to the right.
    return second.getGroundPosition().x > first.getGroundPosition().x;
}

} // namespace quorvane
