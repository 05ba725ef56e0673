/*
 * Builds many new learners in a caller's context and commits them together. The first add runs
 * prepare, which finds or inserts the parent and takes the first free learner id. Each later add
 * numbers its learner from a counter and queries nothing. save runs the row bootstrappers over the
 * whole list in one block and then saves once. If that save fails, discard deletes every row made
 * for these learners, picked out by their id range, then the learners themselves, and the parent
 * when the batch made it.
 */
#include "data/accounts/StudentBatch.h"

#include <type_traits>

#include <spdlog/spdlog.h>

#include "data/accounts/DBManager.h"
#include "data/model/Grade.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentLevel.h"
#include "data/model/StudentResultType.h"
#include "data/model/StudentScene.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/User.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"

namespace quorvane {

StudentBatch::StudentBatch(std::shared_ptr<ManagedObjectContext> batchContext) : context(std::move(batchContext))
{}

bool StudentBatch::prepare()
{
    // Later calls repeat the first answer: a parent means learners can be made, none means every
    // add returns null.
    if (prepared) {
        return parent != nullptr;
    }
    prepared = true;
    // Without a bootstrapper, parent stays null, so every add fails and no rows are made that save
    // could not finish.
    if (!context || !SkillSummaryBootstrapper::slot.get()) {
        spdlog::error("No skill-summary bootstrapper is installed: no learners are imported");
        return false;
    }
    parent = DBManager::getSharedInstance().fetchParentNoDB();
    if (!parent) {
        parent = DBManager::getSharedInstance().insertParentInContext(context);
        // Only a parent inserted here counts as new; save must then commit even an empty batch,
        // and discard must delete it.
        newParent = parent != nullptr;
    }
    // This id is read once. For example, if it comes back as 42, three adds get 42, 43 and 44, and
    // discard later removes rows of learners numbered 42 or more.
    firstStudentId = Student::nextEntityIdAfterPendingInContext(context);
    nextStudentId = firstStudentId;
    return parent != nullptr;
}

std::shared_ptr<Student> StudentBatch::add(const std::string& name, const std::shared_ptr<Grade>& grade)
{
    if (!prepare()) {
        return nullptr;
    }
    auto student = Student::createManagedObjectInContext(context);
    if (!student) {
        return nullptr;
    }
    // Post-increment: the first learner gets firstStudentId itself.
    student->setEntityId(nextStudentId++);
    student->setLogin(Student::lowercaseLogin(name));
    // Names stay as the list gives them, so sibling apps match them exactly.
    student->setFirstname(name);
    student->setLastname(name);
    student->setPrimaryCoach(parent);
    student->setGrade(grade);
    student->setTotalCandies(0);
    students.push_back(student);
    return student;
}

bool StudentBatch::save(std::string* error)
{
    // Nothing was inserted, so there is nothing to save, and a batch whose prepare failed also
    // ends here as success.
    if (students.empty() && !newParent) {
        return true;
    }
    // All five kinds of dependent row are made for the whole list inside one block on the context,
    // before the single save.
    context->performBlockAndWait([&] {
        SkillSummaryBootstrapper::slot.get()->bootstrapForStudents(students, context);
        StudentScene::bootstrapForStudents(students, context);
        StudentLevel::bootstrapForStudents(students, context);
        StudentDomain::bootstrapForStudents(students, context);
        StudentResultType::bootstrapForStudents(students, context);
    });
    std::string reason;
    if (context->save(&reason)) {
        return true;
    }
    spdlog::error("Could not save {} new learners: {}", students.size(), reason);
    if (error) {
        *error = reason;
    }
    // Discarding after the reason is copied leaves the context holding none of this batch's rows.
    discard();
    return false;
}

void StudentBatch::discard()
{
    // Left pending, half-made learners would be found by later lookups and
    // saved by the next unrelated save. The batch's learners are numbered
    // from firstStudentId up, after every other learner.
    const auto remove = [this](const auto& rows) {
        for (const auto& row : rows) {
            context->deleteObject(row);
        }
    };
    // The generic lambda takes the row class as a std::type_identity tag, so one body serves all
    // five dependent entities.
    const auto removeOurs = [this, &remove](auto rowClass) {
        using Row = typename decltype(rowClass)::type;
        remove(Row::fetchWithPredicate(key(Row::Relationships::student, Student::kEntityIdAttribute) >= firstStudentId,
                                       std::nullopt, context, 0));
    };
    removeOurs(std::type_identity<StudentSkillSummary>{});
    removeOurs(std::type_identity<StudentScene>{});
    removeOurs(std::type_identity<StudentLevel>{});
    removeOurs(std::type_identity<StudentDomain>{});
    removeOurs(std::type_identity<StudentResultType>{});
    remove(students);
    if (newParent) {
        context->deleteObject(parent);
    }
    // Clearing makes size() report zero once the rows are gone.
    students.clear();
}

} // namespace quorvane
