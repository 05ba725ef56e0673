#pragma once
// What learner data needs of the board's level table: the villain (ruveduz)
// that a board scene's level pits against the learner and the candy total
// that defeats it. The board folder owns the table and installs it here at
// start-up, so the story rows can ask without reaching up to the board.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class StudentScene;

class LevelTable {
public:
    struct Level {
        // Class name of the level's ruveduz; absent for levels without one.
        std::optional<std::string> ruveduzCharacter;
        std::int32_t totalCandiesToCollect = 0;
    };

    virtual ~LevelTable() = default;

    // The level of a learner's scene row: the first level of the table that
    // is valid for it, else the table's default level.
    virtual Level findStrategyFor(const StudentScene& row) const = 0;

    // The board's table; empty until the board folder installs one, and
    // emptied by installing nullptr (tests).
    static inline ServiceSlot<std::shared_ptr<const LevelTable>> slot;
};

} // namespace quorvane
