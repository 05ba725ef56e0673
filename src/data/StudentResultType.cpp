/*
 * Describes the StudentResultType store entity and links a learner to each result type. It creates
 * a learner's rows with one result type switched on, and finds and updates those rows.
 */
#include "data/StudentResultType.h"

#include "data/ResultType.h"
#include "data/Student.h"

namespace quorvane {

// The entity description does not vary with the model version.
EntityDescription StudentResultType::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<StudentResultType>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("isEnabled", EntityDescription::AttributeType::Flag);
    entity.addToOne("resultType", "ResultType");
    entity.addToOne("student", "Student");
    return entity;
}

std::shared_ptr<ResultType> StudentResultType::resultType() const
{
    return relatedObject<ResultType>("resultType");
}

void StudentResultType::setResultType(const std::shared_ptr<ResultType>& value)
{
    setObjectForKey("resultType", value);
}

std::shared_ptr<Student> StudentResultType::student() const
{
    return relatedObject<Student>("student");
}

void StudentResultType::setStudent(const std::shared_ptr<Student>& value)
{
    setObjectForKey("student", value);
}


void StudentResultType::bootstrapForStudent(std::int32_t studentId)
{
    const Context context = defaultContext();
    const auto student = Student::findByEntityId(studentId, context);
    // Every ResultType is fetched in entityId order before the block, which fixes the order in
    // which rows are numbered.
    const auto targets = ResultType::fetchWithPredicate(std::nullopt, SortDescriptor("entityId"), context, 0);
    context->performBlockAndWait([&] {
        // Ids run on from one answer: a first id of 7 and four result types give 7, 8, 9 and 10.
        const std::int32_t first = nextEntityIdInManagedObjectContext(context);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const auto& target = targets[i];
            auto row = createManagedObjectInContext(context);
            if (!row)
                return;
            row->setStudent(student);
            row->setResultType(target);
            row->setEntityId(first + static_cast<std::int32_t>(i));
            // Only the result type whose code equals kEnabledAtCreation starts enabled; all others
            // start disabled.
            row->setIsEnabled(target->code() == kEnabledAtCreation);
        }
    });
}

std::vector<std::shared_ptr<StudentResultType>> StudentResultType::findByStudentId(std::int32_t studentId)
{
    return fetchWithPredicate(key("student.entityId") == studentId, SortDescriptor("resultType.entityId"),
                              defaultContext(), 0);
}

void StudentResultType::updateIsEnabledFor(std::int32_t entityId, bool isEnabled)
{
    // Unlike the lookups, this works on the main-queue context and saves inside the same block.
    const Context context = CoreDataStore::mainQueueContext();
    context->performBlockAndWait([&] {
        if (auto row = findByEntityId(entityId, context))
            row->setIsEnabled(isEnabled);
        context->save();
    });
}

} // namespace quorvane
