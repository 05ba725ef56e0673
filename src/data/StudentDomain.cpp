/*
 * Describes the StudentDomain store entity and implements its to-one links, row creation for a new
 * learner, lookup by learner, and the enabled-flag update.
 */
#include "data/StudentDomain.h"

#include "data/Domain.h"
#include "data/Student.h"

namespace quorvane {

// The description is the same for every model version.
EntityDescription StudentDomain::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<StudentDomain>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("isEnabled", EntityDescription::AttributeType::Flag);
    entity.addToOne("domain", "Domain");
    entity.addToOne("student", "Student");
    return entity;
}

std::shared_ptr<Domain> StudentDomain::domain() const
{
    return relatedObject<Domain>("domain");
}

void StudentDomain::setDomain(const std::shared_ptr<Domain>& value)
{
    setObjectForKey("domain", value);
}

std::shared_ptr<Student> StudentDomain::student() const
{
    return relatedObject<Student>("student");
}

void StudentDomain::setStudent(const std::shared_ptr<Student>& value)
{
    setObjectForKey("student", value);
}


void StudentDomain::bootstrapForStudent(std::int32_t studentId)
{
    const Context context = defaultContext();
    const auto student = Student::findByEntityId(studentId, context);
    // The lookups run before the block. The absent predicate fetches every Domain, sorted by
    // entityId so that row numbering follows that order.
    const auto targets = Domain::fetchWithPredicate(std::nullopt, SortDescriptor("entityId"), context, 0);
    context->performBlockAndWait([&] {
        // One id is taken and the rest follow in sequence: with a first id of 40 and three
        // domains, the rows get 40, 41 and 42.
        const std::int32_t first = nextEntityIdInManagedObjectContext(context);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const auto& target = targets[i];
            auto row = createManagedObjectInContext(context);
            if (!row)
                return;
            row->setStudent(student);
            row->setDomain(target);
            row->setEntityId(first + static_cast<std::int32_t>(i));
            row->setIsEnabled(true);
        }
    });
}

std::vector<std::shared_ptr<StudentDomain>> StudentDomain::findByStudentId(std::int32_t studentId)
{
    return fetchWithPredicate(key("student.entityId") == studentId, SortDescriptor("domain.entityId"),
                              defaultContext(), 0);
}

void StudentDomain::updateIsEnabledFor(std::int32_t entityId, bool isEnabled)
{
    // Unlike the other methods here, this one uses the main-queue context and saves within the
    // same block.
    const Context context = CoreDataStore::mainQueueContext();
    context->performBlockAndWait([&] {
        if (auto row = findByEntityId(entityId, context))
            row->setIsEnabled(isEnabled);
        context->save();
    });
}

} // namespace quorvane
