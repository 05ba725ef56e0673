#pragma once
// A learner's level and points (one row per learner).
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class Student;

class StudentLevel : public ManagedRecord<StudentLevel> {
public:
    static constexpr const char* kEntityName = "StudentLevel";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> currentLevel() const { return integerForKey("currentLevel"); }
    void setCurrentLevel(std::optional<std::int32_t> value) { setIntegerForKey("currentLevel", value); }
    std::optional<std::int32_t> pointsInCurrentLevel() const { return integerForKey("pointsInCurrentLevel"); }
    void setPointsInCurrentLevel(std::optional<std::int32_t> value) { setIntegerForKey("pointsInCurrentLevel", value); }
    std::optional<std::int32_t> totalPoints() const { return integerForKey("totalPoints"); }
    void setTotalPoints(std::optional<std::int32_t> value) { setIntegerForKey("totalPoints", value); }
    std::shared_ptr<Student> student() const;
    void setStudent(const std::shared_ptr<Student>& value);

    // Creates the learner's level row at level 1 with no points, at once on
    // the default context; does not save.
    static void bootstrapForStudent(std::int32_t studentId);
    // The learner's level row ("student.entityId = %@"), or null.
    static std::shared_ptr<StudentLevel> getLevelFor(std::int32_t studentId, const Context& context);
    static std::shared_ptr<StudentLevel> getLevelFor(std::int32_t studentId);
};

} // namespace quorvane
