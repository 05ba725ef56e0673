#pragma once
// Where the tip runner looks the learner up: the board rounds played, the
// attempts of the current story scene and the candy total. The game
// reads the store (StoreTipStudentSource); tests give their own figures.
// Shared by the runner that uses it.
#include <cstdint>

#include "story/tips/TipStudent.h"

namespace quorvane {

class TipStudentSource {
public:
    virtual ~TipStudentSource() = default;

    // The board rounds the learner has ended, in the story or in practice.
    virtual std::int32_t fetchCountOfRoundsPlayed(std::int32_t studentId) const = 0;
    // The attempts of the learner's current story scene; 0 without one.
    virtual std::int32_t fetchCurrentSceneAttempts(std::int32_t studentId) const = 0;
    // An unknown learner has no candies.
    virtual TipStudent findStudent(std::int32_t studentId) const = 0;
};

} // namespace quorvane
