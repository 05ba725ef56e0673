#pragma once
// Whether a learner plays a curriculum domain.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/StudentSwitchRecord.h"

namespace quorvane {

class Domain;

class StudentDomain : public StudentSwitchRecord<StudentDomain, Domain> {
public:
    static constexpr const char* kEntityName = "StudentDomain";
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships : StudentSwitchRecord<StudentDomain, Domain>::Relationships {
        static constexpr RelationshipKey domain{"domain"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    // The link to the Domain row, named in the store's model.
    static constexpr RelationshipKey kTargetKey = Relationships::domain;
    std::shared_ptr<Domain> domain() const;
    void setDomain(const std::shared_ptr<Domain>& value);

    // Creates the learner's rows, one per Domain by ascending entityId,
    // all switched on, numbered from one nextEntityId answer; does not save.
    static void bootstrapForStudent(std::int32_t studentId);
    // The same for many new learners, numbered from one answer; does not save.
    static void bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students, const Context& context);
};

} // namespace quorvane
