#pragma once
// Who plays a round. The board reads the logged-in learner here, once per
// board layer, just before it makes the layer's play strategy, and writes it
// into the round's record; the strategy hands it on from there (to the play
// recorder, the level and the powers), so nothing else on the board asks the
// session. Static operations, main thread only.
#include <cstdint>
#include <optional>
#include <string>

namespace quorvane {

class GameBoardDetail;

class RoundLearner {
public:
    // Seats the logged-in learner, with the candies they have stored, in a
    // record that names nobody yet: a new round, or a split screen's second
    // half, which plays as the logged-in learner until an opponent is
    // chosen. A record that names its learner (a refreshed board, a rematch,
    // a demo's made-up learner) keeps it.
    static void seatIn(GameBoardDetail& detail);
    // Logs a guest of the grade in when nobody is logged in, so a board
    // started from the command line has somebody whose answers to record.
    static void logInGuestIfNobodyIs(const std::string& login, std::int32_t grade);
    // The candies the learner has stored; 0 without a learner or row.
    static std::int32_t storedCandiesOf(std::optional<std::int32_t> learner);
};

} // namespace quorvane
