#include "story/tips/StoreTipStudentSource.h"

#include "data/model/Student.h"
#include "data/model/StudentScene.h"

namespace quorvane {

std::int32_t StoreTipStudentSource::fetchCountOfRoundsPlayed(std::int32_t studentId) const
{
    // Every ended round adds one attempt to the row current at its end, a
    // cut-scene's row too: summing the board rows alone would miss practice.
    return StudentScene::fetchCountOfAttemptsFor(studentId);
}

std::int32_t StoreTipStudentSource::fetchCurrentSceneAttempts(std::int32_t studentId) const
{
    const auto current = StudentScene::getCurrentSceneFor(studentId, StudentScene::defaultContext());
    return current ? current->attempts().value_or(0) : 0;
}

TipStudent StoreTipStudentSource::findStudent(std::int32_t studentId) const
{
    TipStudent student{studentId, 0};
    if (const auto record = Student::findByEntityId(studentId)) {
        student.totalCandies = record->totalCandies().value_or(0);
    }
    return student;
}

} // namespace quorvane
