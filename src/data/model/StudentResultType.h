#pragma once
// Whether a learner is asked a kind of answer.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/StudentSwitchRecord.h"

namespace quorvane {

class ResultType;

class StudentResultType : public StudentSwitchRecord<StudentResultType, ResultType> {
public:
    static constexpr const char* kEntityName = "StudentResultType";
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships : StudentSwitchRecord<StudentResultType, ResultType>::Relationships {
        static constexpr RelationshipKey resultType{"resultType"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    // The link to the ResultType row, named in the store's model.
    static constexpr RelationshipKey kTargetKey = Relationships::resultType;
    std::shared_ptr<ResultType> resultType() const;
    void setResultType(const std::shared_ptr<ResultType>& value);

    // The one result type a new learner has switched on.
    static constexpr const char* kEnabledAtCreation = "EQ";

    // Creates the learner's rows, one per ResultType by ascending entityId,
    // only "EQ" switched on, numbered from one nextEntityId answer; does not save.
    static void bootstrapForStudent(std::int32_t studentId);
    // The same for many new learners, numbered from one answer; does not save.
    static void bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students, const Context& context);
};

} // namespace quorvane
