/*
 * The learner screens' account operations, built on DBManager and the store's record classes.
 * Looking a learner up either finds it or creates it together with all of its dependent rows. The
 * learner is then announced with an event, handed to the weakly held delegate and written to the
 * shared learner list. Deletion removes the dependent rows in a fixed order, then the learner, and
 * records the removal with the next save. shareRemovals later tells the shared list about removals
 * it may have missed.
 */
#include "data/accounts/StudentFacade.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "configuration/AppConfiguration.h"
#include "configuration/StudentService.h"
#include "configuration/json/exception.h"
#include "data/accounts/DBManager.h"
#include "data/accounts/StudentInformationDelegate.h"
#include "data/model/CoreDataStore.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/Grade.h"
#include "data/model/LearnerRemovals.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentLevel.h"
#include "data/model/StudentResultType.h"
#include "data/model/StudentScene.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/User.h"
#include "data/names/EventNames.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Utf8.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"

namespace quorvane {

namespace {
// Missing values become kUnknownValue, so the event and the shared list always receive a string.
std::string orUnknown(const std::optional<std::string>& value)
{
    return value ? *value : std::string(kUnknownValue);
}

std::optional<std::string> gradeCodeOf(const std::shared_ptr<Student>& student)
{
    // A null learner or a learner without a grade both give nullopt.
    const auto grade = student ? student->grade() : nullptr;
    return grade ? grade->code() : std::nullopt;
}
} // namespace

StudentFacade& StudentFacade::getSharedInstance()
{
    // Built on first use and never deleted, so the reference stays valid for the life of the
    // process.
    static StudentFacade* instance = new StudentFacade();
    return *instance;
}

void StudentFacade::fetchStudentInformation(const std::string& login, std::int32_t gradeId)
{
    auto student = DBManager::getSharedInstance().findByLoginId(login);
    if (student) {
        // The delegate is weak; a screen that has already gone away is simply skipped.
        if (auto listener = delegate()) {
            listener->studentInformationAvailable(student, false);
        }
    } else {
        student = createParentAndStudentIfRequired(login, gradeId);
        // The event is posted even when creation failed, with both values "Unknown"; the shared
        // list is then left alone by updateSharedLearnerList.
        postStudentCreated(student);
        if (auto listener = delegate()) {
            listener->studentInformationAvailable(student, true);
        }
    }
    updateSharedLearnerList(student, gradeId);
}

std::shared_ptr<Student> StudentFacade::fetchStudentByLogin(const std::string& login)
{
    return DBManager::getSharedInstance().findByLoginId(login);
}

std::vector<std::shared_ptr<Student>> StudentFacade::fetchAllStudents()
{
    return DBManager::getSharedInstance().fetchAllStudents();
}

std::size_t StudentFacade::count()
{
    return Student::countOfEntities();
}

std::shared_ptr<Student> StudentFacade::createParentAndStudentIfRequired(const std::string& login, std::int32_t gradeId)
{
    // This check comes before the parent is made, so a missing bootstrapper leaves the store
    // untouched.
    if (!SkillSummaryBootstrapper::slot.get()) {
        spdlog::error("No skill-summary bootstrapper is installed: learner {} not created", Utf8::escapedForLog(login));
        return nullptr;
    }
    DBManager& manager = DBManager::getSharedInstance();
    // The parent is saved on its own before the learner's rows, so it survives even when the
    // learner's save fails.
    manager.createParentIfNoneExists();
    const auto context = CoreDataStore::mainQueueContext();
    bool saved = false;
    context->performBlockAndWait([&] { saved = createStudentRows(login, gradeId, context); });
    if (!saved) {
        return nullptr;
    }
    // The learner is looked up again by login, which compares in lower case, so the caller gets
    // the saved row.
    return manager.findByLoginId(login);
}

bool StudentFacade::createStudentRows(const std::string& login, std::int32_t gradeId,
                                      const std::shared_ptr<ManagedObjectContext>& context)
{
    auto student = Student::createManagedObjectInContext(context);
    if (!student) {
        return false;
    }
    // The id is taken after the new row is inserted and before anything else uses it: the
    // bootstrappers below key their rows by this number.
    const std::int32_t studentId = Student::nextEntityIdInManagedObjectContext(context);
    student->setEntityId(studentId);
    student->setLogin(Student::lowercaseLogin(login));
    student->setFirstname(login);
    student->setLastname(login);
    student->setPrimaryCoach(DBManager::getSharedInstance().fetchParentNoDB());
    // The grade is looked up by its entityId in the same context; the learner is stored with
    // whatever that lookup returns.
    student->setGrade(Grade::findByEntityId(gradeId, context));
    student->setTotalCandies(0);

    // The skill summaries are the only rows made through the installed bootstrapper; the caller
    // has already checked that one is installed.
    SkillSummaryBootstrapper::slot.get()->bootstrapForStudent(studentId, {}, context);
    StudentScene::bootstrapForStudent(studentId);
    StudentLevel::bootstrapForStudent(studentId);
    StudentDomain::bootstrapForStudent(studentId);
    StudentResultType::bootstrapForStudent(studentId);

    std::string error;
    if (context->save(&error)) {
        return true;
    }
    // Left pending, the half-made learner would be found by later lookups
    // and saved by the next unrelated save.
    spdlog::error("Could not save the new learner {}: {}", Utf8::escapedForLog(login), error);
    // Dependent rows go first and the learner last, the same order that deleteStudentRows uses.
    deleteDependentRows(studentId);
    context->deleteObject(student);
    return false;
}

void StudentFacade::deleteStudentWithLogin(const std::string& login)
{
    // Logins are stored lower-cased, while the shared learner list carries
    // names as typed: compare in lower case so its deletions match.
    const auto student = Student::findByLogin(login);
    if (!student) {
        return;
    }
    const auto context = CoreDataStore::mainQueueContext();
    // listed is false here, so the recorded removal stays unlisted until shareRemovals sees the
    // shared list say it.
    context->performBlockAndWait([&] {
        // The caller tells the shared list; shareRemovals() marks it done.
        deleteStudentRows(student, false);
        context->save();
    });
}

void StudentFacade::deleteStudentRows(const std::shared_ptr<Student>& student, bool listed)
{
    // A null learner, or one that belongs to no context, is ignored.
    const auto context = student ? student->managedObjectContext() : nullptr;
    if (!context) {
        return;
    }
    // A parent's removal, recorded by the save that deletes the rows: the
    // next last good copy may be without the learner, and no start puts
    // it back. A learner never saved leaves nothing to remove.
    if (const auto login = student->login(); login && !student->isInserted()) {
        // The removal is keyed by the learner's object ID and keeps the login, which shareRemovals
        // later passes to the shared list.
        LearnerRemovals::recordWithNextSave(*context, student->objectID().key(), *login, listed);
    }
    // A learner without an entityId falls back to 0, so only rows of a learner numbered 0 would
    // match.
    deleteDependentRows(student->entityId().value_or(0));
    context->deleteObject(student);
}

void StudentFacade::deleteDependentRows(std::int32_t studentId)
{
    // GameLog rows are reached through their GamePlaySkill and GamePlay, so they are deleted while
    // the rows their key path walks through are still present. GamePlay itself follows its skill
    // and equation rows for the same reason.
    GameLog::deleteAllMatchingPredicate(key(GameLog::Relationships::gamePlaySkill,
                                            GamePlaySkill::Relationships::gamePlay, GamePlay::Relationships::student,
                                            Student::kEntityIdAttribute)
                                        == studentId);
    GamePlaySkill::deleteAllMatchingPredicate(
        key(GamePlaySkill::Relationships::gamePlay, GamePlay::Relationships::student, Student::kEntityIdAttribute)
        == studentId);
    GamePlayEquation::deleteAllMatchingPredicate(
        key(GamePlayEquation::Relationships::gamePlay, GamePlay::Relationships::student, Student::kEntityIdAttribute)
        == studentId);
    GamePlay::deleteAllMatchingPredicate(key(GamePlay::Relationships::student, Student::kEntityIdAttribute)
                                         == studentId);
    StudentScene::deleteAllMatchingPredicate(key(StudentScene::Relationships::student, Student::kEntityIdAttribute)
                                             == studentId);
    StudentDomain::deleteAllMatchingPredicate(key(StudentDomain::Relationships::student, Student::kEntityIdAttribute)
                                              == studentId);
    StudentLevel::deleteAllMatchingPredicate(key(StudentLevel::Relationships::student, Student::kEntityIdAttribute)
                                             == studentId);
    StudentResultType::deleteAllMatchingPredicate(
        key(StudentResultType::Relationships::student, Student::kEntityIdAttribute) == studentId);
    StudentSkillSummary::deleteAllMatchingPredicate(
        key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId);
}

void StudentFacade::postStudentCreated(const std::shared_ptr<Student>& student)
{
    // The login sent is the stored, lower-cased one, and the grade is its code rather than its id.
    NotificationCenter::defaultCenter().postNotification(
        kRaiseEventNotification,
        NotificationObject{{kEventNameKey, kStudentCreatedEvent},
                           {kLoginProperty, orUnknown(student ? student->login() : std::nullopt)},
                           {kGradeProperty, orUnknown(gradeCodeOf(student))}});
}

void StudentFacade::updateSharedLearnerList(const std::shared_ptr<Student>& student, std::int32_t gradeId)
{
    // A learner that could not be created must not reach sibling apps: they
    // would hand an "Unknown" learner back at the next start.
    if (!student) {
        return;
    }
    // A seed standing in for the folder's store holds none of its learners:
    // the lists keep the folder's.
    if (!CoreDataStore::defaultStore().isFolderOwnStore()) {
        spdlog::info("The learner {} of a store standing in for the folder's is not added to the learner lists",
                     Utf8::escapedForLog(orUnknown(student->login())));
        return;
    }
    try {
        // The list receives the first name, which keeps the name exactly as it was typed, together
        // with the grade's code and its id.
        configuration::AppConfiguration::getInstance().addOrUpdateStudent(orUnknown(student->firstname()),
                                                                          orUnknown(gradeCodeOf(student)), gradeId);
    } catch (const json::exception& error) {
        // The learner is saved; an unreadable shared list must not undo that.
        spdlog::error("Could not update the shared learner list (json error at {})", error.position);
    }
}

std::set<std::string> StudentFacade::shareRemovals()
{
    const auto store = CoreDataStore::mainQueueContext()->persistentStore();
    if (!store || !CoreDataStore::defaultStore().isFolderOwnStore()) {
        return {};
    }
    std::string error;
    const auto unlisted = LearnerRemovals::unlisted(store->database(), &error);
    if (!unlisted) {
        spdlog::warn("The removals the shared learner list may not say yet could not be read: {}", error);
        return {};
    }
    if (unlisted->empty()) {
        return {};
    }
    configuration::AppConfiguration& configuration = configuration::AppConfiguration::getInstance();
    // The global list is read again on every call, so the second check inside the loop sees the
    // state after removeStudent.
    const auto namedNotRemoved = [](const std::string& login) {
        const auto records = configuration::StudentService::getInstance().getGlobalStudents();
        return std::any_of(records.begin(), records.end(), [&](const configuration::StudentRecord& record) {
            return !record.deleted && record.login() == login;
        });
    };
    std::set<std::string> said;
    std::set<std::string> unsaid;
    for (const std::string& login : *unlisted) {
        try {
            // Removal is asked for only while the list still names the login without a deletion
            // mark.
            if (namedNotRemoved(login)) {
                configuration.removeStudent(login, "", 0);
            }
            (namedNotRemoved(login) ? unsaid : said).insert(login);
        } catch (const json::exception& listError) {
            // Unreadable now: told at the next start, and not made again from it.
            spdlog::warn("The shared learner list could not be told of a removal (json error at {})",
                         listError.position);
            unsaid.insert(login);
        }
    }
    // Only logins the list now reflects are marked. If marking fails, they stay unlisted and are
    // checked again on a later call.
    if (!said.empty() && !LearnerRemovals::markListed(store->database(), said, &error)) {
        spdlog::warn("The store could not record that the shared learner list says {} removals: {}", said.size(),
                     error);
    }
    spdlog::info("Removals the shared learner list was not told of: {} told now, {} still to tell", said.size(),
                 unsaid.size());
    return unsaid;
}

} // namespace quorvane
