#pragma once
// The record of one round on one board: who plays in which mode, the seconds
// left, what each side has eaten and scored, the level's candy target, the
// learner's candies and level before the round, the two-player handshake,
// the series' wins and the grid's size. Every board layer has one, held by
// its play strategy; rematches and the second split-screen half get copies.
#include <cstdint>
#include <memory>
#include <optional>

namespace quorvane {

class GameBoardDetail {
public:
    // Play modes.
    static constexpr std::int32_t ModeStory = 0;
    static constexpr std::int32_t ModePractice = 1;
    static constexpr std::int32_t ModeTwoDevices = 2;
    static constexpr std::int32_t ModeSplitScreen = 3;

    // A new record: 0 everywhere, not player 1, no learners.
    static std::shared_ptr<GameBoardDetail> create() { return std::make_shared<GameBoardDetail>(); }

    std::shared_ptr<GameBoardDetail> copy() const;
    // The same round seen from the other side: the side-specific values
    // trade places and isPlayer1 flips.
    std::shared_ptr<GameBoardDetail> cloneAndSwapPlayerInformation() const;
    // Ready for the next round of a series: scores, candies and the clock
    // back to 0; learners, randoms, wins, totals and the grid stay.
    std::shared_ptr<GameBoardDetail> cloneForRematch() const;
    // Sets the clock only while it is 0 or less, so a board entered again
    // keeps the seconds it had left.
    void initializeCountTimeIfRequired(std::int32_t seconds);
    // Sets the size only while rows is 0 or less, so a copy keeps its grid.
    void updateRows(std::int32_t newRows, std::int32_t newCols);

    std::optional<std::int32_t> studentId() const { return properties.studentId; }
    void setStudentId(std::optional<std::int32_t> value) { properties.studentId = value; }
    std::optional<std::int32_t> otherStudentId() const { return properties.otherStudentId; }
    void setOtherStudentId(std::optional<std::int32_t> value) { properties.otherStudentId = value; }
    std::int32_t countTime() const { return properties.countTime; }
    void setCountTime(std::int32_t value) { properties.countTime = value; }
    std::int32_t mode() const { return properties.mode; }
    void setMode(std::int32_t value) { properties.mode = value; }
    std::int32_t candiesEaten() const { return properties.candiesEaten; }
    void setCandiesEaten(std::int32_t value) { properties.candiesEaten = value; }
    std::int32_t candiesEatenByOpponent() const { return properties.candiesEatenByOpponent; }
    void setCandiesEatenByOpponent(std::int32_t value) { properties.candiesEatenByOpponent = value; }
    std::int32_t score() const { return properties.score; }
    void setScore(std::int32_t value) { properties.score = value; }
    std::int32_t scoreOfOpponent() const { return properties.scoreOfOpponent; }
    void setScoreOfOpponent(std::int32_t value) { properties.scoreOfOpponent = value; }
    std::int32_t totalCorrectAnswers() const { return properties.totalCorrectAnswers; }
    void setTotalCorrectAnswers(std::int32_t value) { properties.totalCorrectAnswers = value; }
    std::int32_t totalCandiesToCollect() const { return properties.totalCandiesToCollect; }
    void setTotalCandiesToCollect(std::int32_t value) { properties.totalCandiesToCollect = value; }
    std::int32_t totalCandiesWithPlayer() const { return properties.totalCandiesWithPlayer; }
    void setTotalCandiesWithPlayer(std::int32_t value) { properties.totalCandiesWithPlayer = value; }
    std::int32_t currentLevelBeforeGamePlay() const { return properties.currentLevelBeforeGamePlay; }
    void setCurrentLevelBeforeGamePlay(std::int32_t value) { properties.currentLevelBeforeGamePlay = value; }
    bool isPlayer1() const { return properties.isPlayer1; }
    void setIsPlayer1(bool value) { properties.isPlayer1 = value; }
    std::uint32_t ourRandom() const { return properties.ourRandom; }
    void setOurRandom(std::uint32_t value) { properties.ourRandom = value; }
    std::uint32_t otherRandom() const { return properties.otherRandom; }
    void setOtherRandom(std::uint32_t value) { properties.otherRandom = value; }
    std::int32_t wins() const { return properties.wins; }
    void setWins(std::int32_t value) { properties.wins = value; }
    std::int32_t otherWins() const { return properties.otherWins; }
    void setOtherWins(std::int32_t value) { properties.otherWins = value; }
    std::int32_t rows() const { return properties.rows; }
    void setRows(std::int32_t value) { properties.rows = value; }
    std::int32_t cols() const { return properties.cols; }
    void setCols(std::int32_t value) { properties.cols = value; }

    bool operator==(const GameBoardDetail&) const = default;

private:
    // The 19 properties, in their declared order; a new record holds these defaults.
    struct Properties {
        std::optional<std::int32_t> studentId;
        std::optional<std::int32_t> otherStudentId;
        std::int32_t countTime = 0;
        std::int32_t mode = 0;
        std::int32_t candiesEaten = 0;
        std::int32_t candiesEatenByOpponent = 0;
        std::int32_t score = 0;
        std::int32_t scoreOfOpponent = 0;
        std::int32_t totalCorrectAnswers = 0;
        std::int32_t totalCandiesToCollect = 0;
        std::int32_t totalCandiesWithPlayer = 0;
        std::int32_t currentLevelBeforeGamePlay = 0;
        bool isPlayer1 = false;
        std::uint32_t ourRandom = 0;
        std::uint32_t otherRandom = 0;
        std::int32_t wins = 0;
        std::int32_t otherWins = 0;
        std::int32_t rows = 0;
        std::int32_t cols = 0;

        bool operator==(const Properties&) const = default;
    };

    Properties properties;
};

} // namespace quorvane
