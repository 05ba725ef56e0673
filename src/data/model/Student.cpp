/*
 * Maps the learner entity onto the store and adds lookups and updates keyed by login or entity id.
 * Logins are matched in lower-cased form, so lookups pass through lowercaseLogin before comparing.
 * The two update methods use the main-queue context: one queues its change, the other waits for
 * it, and both save only when the learner exists.
 */
#include "data/model/Student.h"

#include <utility>

#include "data/model/Grade.h"
#include "data/model/User.h"
#include "platform/foundation/Utf8.h"

namespace quorvane {

EntityDescription Student::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Student>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::login);
    entity.addAttribute(Attributes::firstname);
    entity.addAttribute(Attributes::lastname);
    entity.addAttribute(Attributes::gender);
    entity.addAttribute(Attributes::totalCandies);
    entity.addAttribute(Attributes::remoteId);
    entity.addAttribute(Attributes::isSynced);
    entity.addToOne(Relationships::grade.name, "Grade");
    entity.addToOne(Relationships::primaryCoach.name, "User");
    // Indexed because findByLogin looks learners up by this column.
    entity.addIndex({Attributes::login.name});
    return entity;
}

std::shared_ptr<Grade> Student::grade() const
{
    return relatedObject<Grade>(Relationships::grade.name);
}

void Student::setGrade(const std::shared_ptr<Grade>& value)
{
    setObjectForKey(Relationships::grade.name, value);
}

std::shared_ptr<User> Student::primaryCoach() const
{
    return relatedObject<User>(Relationships::primaryCoach.name);
}

void Student::setPrimaryCoach(const std::shared_ptr<User>& value)
{
    setObjectForKey(Relationships::primaryCoach.name, value);
}

std::string Student::lowercaseLogin(std::string_view login)
{
    return Utf8::lowercased(login);
}

std::shared_ptr<Student> Student::findByLogin(std::string_view login, const Context& context)
{
    // Lower-cases before comparing, so "Ana" and "ANA" both match a stored "ana".
    return fetchUniqueWithPredicate(key(Attributes::login) == lowercaseLogin(login), context);
}

std::shared_ptr<Student> Student::findByLogin(std::string_view login)
{
    return findByLogin(login, defaultContext());
}

void Student::updateCandiesCountFor(std::int32_t studentId, std::int32_t candies)
{
    const Context context = CoreDataStore::mainQueueContext();
    // The context is copied into the block, which runs later; an unknown id sets nothing and skips
    // the save.
    context->performBlock([context, studentId, candies] {
        if (auto student = findByEntityId(studentId, context)) {
            student->setTotalCandies(candies);
            context->save();
        }
    });
}

std::shared_ptr<Student> Student::updateGradeForStudent(std::int32_t studentId, std::int32_t gradeId)
{
    const Context context = CoreDataStore::mainQueueContext();
    std::shared_ptr<Student> student;
    // Captures locals by reference, which relies on this call waiting for the block before
    // returning.
    context->performBlockAndWait([&] {
        student = findByEntityId(studentId, context);
        if (!student) {
            return;
        }
        // A missing grade sets the link to null, clearing any previous grade.
        student->setGrade(Grade::findByEntityId(gradeId, context));
        context->save();
    });
    return student;
}

} // namespace quorvane
