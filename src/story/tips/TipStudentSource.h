#pragma once
// Where the tip runner looks the learner up: the attempts on board scenes,
// the attempts of the current story scene and the candy total. The game
// reads the store (StoreTipStudentSource); tests give their own figures.
// Shared by the runner that uses it.
#include <cstdint>

#include "story/tips/TipStudent.h"

namespace quorvane {

class TipStudentSource {
public:
    virtual ~TipStudentSource() = default;

    // The sum of the attempts over the learner's rows of the scene type.
    virtual std::int32_t fetchCountOfAttemptsFor(std::int32_t studentId, const char* sceneType) const = 0;
    // The attempts of the learner's current story scene; 0 without one.
    virtual std::int32_t fetchCurrentSceneAttempts(std::int32_t studentId) const = 0;
    // An unknown learner has no candies.
    virtual TipStudent findStudent(std::int32_t studentId) const = 0;
};

} // namespace quorvane
