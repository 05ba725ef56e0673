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
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::int32_t> currentLevel{"currentLevel"};
        static constexpr AttributeKey<std::int32_t> pointsInCurrentLevel{"pointsInCurrentLevel"};
        static constexpr AttributeKey<std::int32_t> totalPoints{"totalPoints"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey student{"student"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> currentLevel() const { return valueOf(Attributes::currentLevel); }
    void setCurrentLevel(std::optional<std::int32_t> value) { setValueOf(Attributes::currentLevel, std::move(value)); }
    std::optional<std::int32_t> pointsInCurrentLevel() const { return valueOf(Attributes::pointsInCurrentLevel); }
    void setPointsInCurrentLevel(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::pointsInCurrentLevel, std::move(value));
    }
    std::optional<std::int32_t> totalPoints() const { return valueOf(Attributes::totalPoints); }
    void setTotalPoints(std::optional<std::int32_t> value) { setValueOf(Attributes::totalPoints, std::move(value)); }
    std::shared_ptr<Student> student() const;
    void setStudent(const std::shared_ptr<Student>& value);

    // Creates the learner's level row at level 1 with no points, at once on
    // the default context; does not save.
    static void bootstrapForStudent(std::int32_t studentId);
    // The same for many new learners, numbered from one answer; does not save.
    static void bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students, const Context& context);
    // The learner's level row ("student.entityId = %@"), or null.
    static std::shared_ptr<StudentLevel> getLevelFor(std::int32_t studentId, const Context& context);
    static std::shared_ptr<StudentLevel> getLevelFor(std::int32_t studentId);
};

} // namespace quorvane
