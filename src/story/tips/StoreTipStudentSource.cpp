#include "story/tips/StoreTipStudentSource.h"

#include "data/model/Student.h"
#include "data/model/StudentScene.h"

namespace quorvane {

std::int32_t StoreTipStudentSource::fetchCountOfAttemptsFor(std::int32_t studentId, const char* sceneType) const
{
    return StudentScene::fetchCountOfAttemptsFor(studentId, sceneType);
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
