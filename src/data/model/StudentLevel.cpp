/*
 * Maps the learner's level row onto the store and creates starting rows at level 1 with zero
 * points, for one learner or many. Lookups go through the student relationship's entity id.
 */
#include "data/model/StudentLevel.h"

#include "data/model/Student.h"

namespace quorvane {

EntityDescription StudentLevel::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<StudentLevel>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::currentLevel);
    entity.addAttribute(Attributes::pointsInCurrentLevel);
    entity.addAttribute(Attributes::totalPoints);
    entity.addToOne(Relationships::student.name, "Student");
    return entity;
}

std::shared_ptr<Student> StudentLevel::student() const
{
    return relatedObject<Student>(Relationships::student.name);
}

void StudentLevel::setStudent(const std::shared_ptr<Student>& value)
{
    setObjectForKey(Relationships::student.name, value);
}

void StudentLevel::bootstrapForStudent(std::int32_t studentId)
{
    const Context context = defaultContext();
    // Waits for the block, so the reference captures stay valid; if the row cannot be created,
    // nothing else happens.
    context->performBlockAndWait([&] {
        auto level = createManagedObjectInContext(context);
        if (!level) {
            return;
        }
        // Numbered from nextEntityIdInManagedObjectContext, unlike the bulk path, which also
        // counts unsaved rows.
        level->setEntityId(nextEntityIdInManagedObjectContext(context));
        level->setStudent(Student::findByEntityId(studentId, context));
        level->setCurrentLevel(1);
        level->setPointsInCurrentLevel(0);
        level->setTotalPoints(0);
    });
}

void StudentLevel::bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students, const Context& context)
{
    // One id answer covers the whole batch: three learners starting at 20 get ids 20, 21 and 22.
    std::int32_t next = nextEntityIdAfterPendingInContext(context);
    for (const auto& student : students) {
        auto level = createManagedObjectInContext(context);
        if (!level) {
            // A failed creation stops the loop; rows already made for earlier learners stay in the
            // context.
            return;
        }
        level->setEntityId(next++);
        level->setStudent(student);
        level->setCurrentLevel(1);
        level->setPointsInCurrentLevel(0);
        level->setTotalPoints(0);
    }
}

std::shared_ptr<StudentLevel> StudentLevel::getLevelFor(std::int32_t studentId, const Context& context)
{
    // Matches on the related learner's entityId, so a learner with no level row yields null.
    return fetchUniqueWithPredicate(key(Relationships::student, Student::kEntityIdAttribute) == studentId, context);
}

std::shared_ptr<StudentLevel> StudentLevel::getLevelFor(std::int32_t studentId)
{
    return getLevelFor(studentId, defaultContext());
}

} // namespace quorvane
