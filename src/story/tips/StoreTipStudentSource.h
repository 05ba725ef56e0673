#pragma once
// The learner figures of the tips, read from the store's default context.
// Made by the tip runner when the board gives it no source of its own.
#include "story/tips/TipStudentSource.h"

namespace quorvane {

class StoreTipStudentSource : public TipStudentSource {
public:
    std::int32_t fetchCountOfRoundsPlayed(std::int32_t studentId) const override;
    std::int32_t fetchCurrentSceneAttempts(std::int32_t studentId) const override;
    TipStudent findStudent(std::int32_t studentId) const override;
};

} // namespace quorvane
