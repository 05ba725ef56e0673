// The round record: its defaults, the copies made for the other half of a
// split screen and for a rematch, and the setters that write only once.
#include <gtest/gtest.h>

#include <vector>

#include "board/GameBoardDetail.h"

namespace quorvane {
namespace {

// A record with a different value in every property.
std::shared_ptr<GameBoardDetail> filledRecord()
{
    // Each property gets its own value, and the per-side pairs differ (11/22, 4/6, 40/60, 2/1, and
    // 4294967295u, the largest unsigned 32-bit value, against 1). A copy or swap that reads the
    // wrong field therefore shows up as a wrong number, not a coincidental match.
    auto record = GameBoardDetail::create();
    record->setStudentId(11);
    record->setOtherStudentId(22);
    record->setCountTime(37);
    record->setMode(GameBoardDetail::ModeSplitScreen);
    record->setCandiesEaten(4);
    record->setCandiesEatenByOpponent(6);
    record->setScore(40);
    record->setScoreOfOpponent(60);
    record->setTotalCorrectAnswers(12);
    record->setTotalCandiesToCollect(100);
    record->setTotalCandiesWithPlayer(55);
    record->setCurrentLevelBeforeGamePlay(3);
    record->setIsPlayer1(true);
    record->setOurRandom(4294967295u);
    record->setOtherRandom(1);
    record->setWins(2);
    record->setOtherWins(1);
    record->setRows(4);
    record->setCols(6);
    return record;
}

TEST(GameBoardDetailTest, ANewRecordHoldsNothing)
{
    const auto record = GameBoardDetail::create();
    EXPECT_FALSE(record->studentId());
    EXPECT_FALSE(record->otherStudentId());
    EXPECT_FALSE(record->isPlayer1());
    // Every numeric getter is widened into one int64 vector, the unsigned random ones included, so
    // a single loop checks them all against 0. The index k in the failure message is the getter's
    // place in this list.
    const std::vector<std::int64_t> numbers = {record->countTime(),
                                               record->mode(),
                                               record->candiesEaten(),
                                               record->candiesEatenByOpponent(),
                                               record->score(),
                                               record->scoreOfOpponent(),
                                               record->totalCorrectAnswers(),
                                               record->totalCandiesToCollect(),
                                               record->totalCandiesWithPlayer(),
                                               record->currentLevelBeforeGamePlay(),
                                               record->ourRandom(),
                                               record->otherRandom(),
                                               record->wins(),
                                               record->otherWins(),
                                               record->rows(),
                                               record->cols()};
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        EXPECT_EQ(numbers[k], 0) << "number " << k;
    }
}

TEST(GameBoardDetailTest, CopiesAreIndependentAndEqual)
{
    const auto record = filledRecord();
    // EXPECT_NE on the two shared_ptrs compares addresses, so the copy must be a distinct object.
    // The next line compares contents through operator==.
    const auto copied = record->copy();
    EXPECT_NE(copied, record);
    EXPECT_EQ(*copied, *record);
    // Writing to the copy leaves the original's score at 40, so the two share no state.
    copied->setScore(1);
    EXPECT_EQ(record->score(), 40);
}

TEST(GameBoardDetailTest, SwappingSidesTradesEachSidesValues)
{
    const auto record = filledRecord();
    // The filled record is player 1. The swapped one is not, and every per-side pair trades
    // places: 11/22 becomes 22/11, 40/60 becomes 60/40, and so on.
    const auto other = record->cloneAndSwapPlayerInformation();
    EXPECT_FALSE(other->isPlayer1());
    EXPECT_EQ(other->studentId(), 22);
    EXPECT_EQ(other->otherStudentId(), 11);
    EXPECT_EQ(other->score(), 60);
    EXPECT_EQ(other->scoreOfOpponent(), 40);
    EXPECT_EQ(other->candiesEaten(), 6);
    EXPECT_EQ(other->candiesEatenByOpponent(), 4);
    EXPECT_EQ(other->ourRandom(), 1u);
    EXPECT_EQ(other->otherRandom(), 4294967295u);
    EXPECT_EQ(other->wins(), 1);
    EXPECT_EQ(other->otherWins(), 2);
    // Shared by both sides.
    EXPECT_EQ(other->countTime(), 37);
    EXPECT_EQ(other->mode(), GameBoardDetail::ModeSplitScreen);
    EXPECT_EQ(other->totalCandiesToCollect(), 100);
    EXPECT_EQ(other->rows(), 4);

    // Swapping twice restores a record equal to the first, which also shows that no field is lost
    // or duplicated by one swap.
    EXPECT_EQ(*other->cloneAndSwapPlayerInformation(), *record);
    EXPECT_EQ(record->score(), 40) << "the original is untouched";
}

TEST(GameBoardDetailTest, ARematchKeepsTheSeriesAndClearsTheRound)
{
    auto record = GameBoardDetail::create();
    record->setWins(2);
    record->setOtherWins(1);
    record->setScore(40);
    record->setCountTime(12);
    // The series counts (2 and 1) carry over, while the round's score and clock go back to 0.
    const auto next = record->cloneForRematch();
    EXPECT_EQ(next->wins(), 2);
    EXPECT_EQ(next->otherWins(), 1);
    EXPECT_EQ(next->score(), 0);
    EXPECT_EQ(next->countTime(), 0);

    const auto full = filledRecord();
    // From the filled record, only the round's tallies are cleared. Identity, side, randoms, the
    // player's candy total and the grid all carry over.
    const auto again = full->cloneForRematch();
    EXPECT_EQ(again->candiesEaten(), 0);
    EXPECT_EQ(again->candiesEatenByOpponent(), 0);
    EXPECT_EQ(again->scoreOfOpponent(), 0);
    EXPECT_EQ(again->studentId(), 11);
    EXPECT_TRUE(again->isPlayer1());
    EXPECT_EQ(again->ourRandom(), 4294967295u);
    EXPECT_EQ(again->totalCandiesWithPlayer(), 55);
    EXPECT_EQ(again->rows(), 4);
    // The next round's clock comes from the level.
    again->initializeCountTimeIfRequired(90);
    // The rematch left countTime at 0, so the call writes the level's 90.
    EXPECT_EQ(again->countTime(), 90);
}

TEST(GameBoardDetailTest, TheClockIsSetOnlyWhenItHasRunOut)
{
    const struct {
        std::int32_t before;
        std::int32_t after;
    } cases[] = {{0, 90}, {-3, 90}, {37, 37}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        auto record = GameBoardDetail::create();
        record->setCountTime(c.before);
        record->initializeCountTimeIfRequired(90);
        EXPECT_EQ(record->countTime(), c.after);
    }
}

TEST(GameBoardDetailTest, TheGridSizeIsWrittenOnlyWhileRowsAreUnset)
{
    auto phone = GameBoardDetail::create();
    phone->setRows(4);
    // Rows are already 4, so this call writes nothing at all; columns stay at their default 0.
    phone->updateRows(6, 6);
    EXPECT_EQ(phone->rows(), 4);
    EXPECT_EQ(phone->cols(), 0) << "columns are not written either";

    auto fresh = GameBoardDetail::create();
    fresh->updateRows(6, 6);
    EXPECT_EQ(fresh->rows(), 6);
    EXPECT_EQ(fresh->cols(), 6);

    auto unset = GameBoardDetail::create();
    // Passing 0 rows leaves rows unset but still writes the columns. The next call therefore still
    // finds rows unset and writes 4.
    unset->updateRows(0, 6);
    EXPECT_EQ(unset->rows(), 0);
    EXPECT_EQ(unset->cols(), 6);
    unset->updateRows(4, 6);
    EXPECT_EQ(unset->rows(), 4);
}

} // namespace
} // namespace quorvane
