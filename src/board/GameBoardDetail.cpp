/*
 * Makes new records from an existing one (whole, mirrored for the other side, or reset for a
 * rematch), and fills the clock and grid size only while they are unset.
 */
#include "board/GameBoardDetail.h"

#include <utility>

namespace quorvane {

std::shared_ptr<GameBoardDetail> GameBoardDetail::copy() const
{
    // The implicit copy constructor carries every property into a separate object, so changes to
    // the copy leave this record alone.
    return std::make_shared<GameBoardDetail>(*this);
}

std::shared_ptr<GameBoardDetail> GameBoardDetail::cloneAndSwapPlayerInformation() const
{
    auto swapped = copy();
    swapped->properties.isPlayer1 = !properties.isPlayer1;
    // For example, score 5 and scoreOfOpponent 3 become 3 and 5.
    std::swap(swapped->properties.score, swapped->properties.scoreOfOpponent);
    std::swap(swapped->properties.studentId, swapped->properties.otherStudentId);
    std::swap(swapped->properties.candiesEaten, swapped->properties.candiesEatenByOpponent);
    std::swap(swapped->properties.ourRandom, swapped->properties.otherRandom);
    std::swap(swapped->properties.wins, swapped->properties.otherWins);
    return swapped;
}

std::shared_ptr<GameBoardDetail> GameBoardDetail::cloneForRematch() const
{
    auto next = copy();
    next->properties.score = 0;
    next->properties.candiesEaten = 0;
    next->properties.scoreOfOpponent = 0;
    next->properties.candiesEatenByOpponent = 0;
    next->properties.countTime = 0;
    return next;
}

void GameBoardDetail::initializeCountTimeIfRequired(std::int32_t seconds)
{
    if (properties.countTime <= 0) {
        properties.countTime = seconds;
    }
}

void GameBoardDetail::updateRows(std::int32_t newRows, std::int32_t newCols)
{
    // Only rows is tested: with rows 0 and cols 7, both values are replaced.
    if (properties.rows <= 0) {
        properties.rows = newRows;
        properties.cols = newCols;
    }
}

} // namespace quorvane
