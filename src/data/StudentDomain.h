#pragma once
// Whether a learner plays a curriculum domain.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ManagedRecord.h"

namespace quorvane {

class Domain;
class Student;

class StudentDomain : public ManagedRecord<StudentDomain> {
public:
    static constexpr const char* kEntityName = "StudentDomain";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<bool> isEnabled() const { return flagForKey("isEnabled"); }
    void setIsEnabled(std::optional<bool> value) { setFlagForKey("isEnabled", value); }
    std::shared_ptr<Domain> domain() const;
    void setDomain(const std::shared_ptr<Domain>& value);
    std::shared_ptr<Student> student() const;
    void setStudent(const std::shared_ptr<Student>& value);

    // Creates the learner's rows, one per Domain by ascending entityId,
    // all switched on, numbered from one nextEntityId answer; does not save.
    static void bootstrapForStudent(std::int32_t studentId);
    // The learner's rows ("student.entityId = %@") sorted by
    // "domain.entityId" ascending, in the default context.
    static std::vector<std::shared_ptr<StudentDomain>> findByStudentId(std::int32_t studentId);
    // Switches the row with that entityId on or off and saves, at once on the
    // main-queue context; an unknown id changes nothing (the save still runs).
    static void updateIsEnabledFor(std::int32_t entityId, bool isEnabled);
};

} // namespace quorvane
