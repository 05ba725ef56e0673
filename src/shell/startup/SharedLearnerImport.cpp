#include "shell/startup/SharedLearnerImport.h"

#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include <spdlog/spdlog.h>

#include "configuration/AppConfiguration.h"
#include "configuration/ConfigurationKeys.h"
#include "configuration/StudentRecord.h"
#include "configuration/json/exception.h"
#include "data/accounts/StudentBatch.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/CoreDataStore.h"
#include "data/model/Grade.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "data/util/DeviceRegionUtil.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"
#include "shell/startup/LaunchHooks.h"

namespace quorvane {

using configuration::AppConfiguration;
using configuration::ConfigurationKeys;
using configuration::StudentRecord;

SharedLearnerImport::SharedLearnerImport(std::function<void()> goHomeNow, std::function<bool()> stopAskedNow)
    : goHome(std::move(goHomeNow)), stopAsked(std::move(stopAskedNow))
{}

void SharedLearnerImport::run()
{
    if (UserDefaults::standardUserDefaults().boolForKey(ConfigurationKeys::skipQuorvaneConfiguration)) {
        return;
    }

    // Stopping: the list is read and imported at the next start instead.
    if (stopAsked && stopAsked()) {
        spdlog::info("The shared learner list is not read: the game is stopping");
        return;
    }
    AppConfiguration& configuration = AppConfiguration::getInstance();
    std::vector<StudentRecord> records;
    std::set<std::string> unlisted;
    // A shared list that cannot be read must not stop the game from starting:
    // it is skipped and tried again at the next return to the foreground.
    try {
        configuration.load();
        // A removal the list was not told of (a kill between the store's
        // save and the list's write) is told first: it was the parent's.
        unlisted = StudentFacade::getSharedInstance().shareRemovals();
        records = configuration.getStudents();
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        if (defaults.hasKey(kRefusedListKey)) {
            defaults.removeObjectForKey(kRefusedListKey);
        }
    } catch (const json::source_unreadable&) {
        // The pasteboard has said which file and why, once; a second line
        // would only repeat it.
        records.clear();
    } catch (const json::exception& error) {
        tellRefused(error);
        records.clear();
    }
    spdlog::info("GOt existingStudents ");
    importRecords(records, unlisted);
    spdlog::info("finished iterating over students ");
    updateEmailSubscriptions();
}

std::filesystem::path SharedLearnerImport::sharedListPath()
{
    return FileLocations::sharedDirectory() / Pasteboard::fileNameForName(ConfigurationKeys::students);
}

std::string SharedLearnerImport::sharedListStamp()
{
    std::error_code error;
    const auto size = std::filesystem::file_size(sharedListPath(), error);
    const auto changed = std::filesystem::last_write_time(sharedListPath(), error).time_since_epoch().count();
    return std::to_string(size) + ":" + std::to_string(changed);
}

void SharedLearnerImport::tellRefused(const json::exception& error)
{
    // The file is a sibling's to mend: told as an error once, not at every
    // start while it stays as it is.
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const std::string stamp = sharedListStamp();
    if (defaults.stringForKey(kRefusedListKey) == stamp) {
        spdlog::info("The shared learner list ({}) is still the one refused before ({}); no learner is imported "
                     "from it",
                     sharedListPath().string(), describe(error));
        return;
    }
    defaults.setString(kRefusedListKey, stamp);
    spdlog::error("The shared learner list ({}) {}; no learner is imported from it this time, it is left as it "
                  "is and read again at the next start or return to the game",
                  sharedListPath().string(), describe(error));
}

std::string SharedLearnerImport::describe(const json::exception& error)
{
    if (dynamic_cast<const json::invalid_type_cast*>(&error) || dynamic_cast<const json::invalid_index*>(&error)) {
        return "is JSON but not a list of learners (a value of the wrong kind)";
    }
    if (dynamic_cast<const json::too_many_elements*>(&error)) {
        return "holds more than " + std::to_string(StudentRecord::kMaxLearners) + " learners, more than it may";
    }
    if (dynamic_cast<const json::nesting_too_deep*>(&error)) {
        return "nests deeper than a learner list can";
    }
    if (error.position < 0) {
        return "cannot be read";
    }
    return "is not valid JSON (reading stopped at byte " + std::to_string(error.position) + ")";
}

SharedLearnerImport::Verdicts SharedLearnerImport::verdictsOn(const std::vector<StudentRecord>& records,
                                                              const std::set<std::string>& unlisted)
{
    // Whether some record of the login is removed, and whether some is not.
    std::map<std::string, std::pair<bool, bool>> said;
    for (const StudentRecord& record : records) {
        auto& [removed, kept] = said[record.login()];
        (record.deleted ? removed : kept) = true;
    }
    Verdicts verdicts;
    std::size_t both = 0;
    for (const auto& [login, marks] : said) {
        const auto [removed, kept] = marks;
        both += removed && kept;
        verdicts.emplace(login,
                         !kept                          ? Verdict::Removed
                             : unlisted.contains(login) ? Verdict::RemovalUnsaid
                                                        : Verdict::Kept);
    }
    if (both > 0) {
        spdlog::warn("The shared learner list marks {} learners removed in one record and not in another of the "
                     "same login (in other letters): a learner is removed only when every record of her login "
                     "says so, so they are kept",
                     both);
    }
    return verdicts;
}

void SharedLearnerImport::importRecords(const std::vector<StudentRecord>& records,
                                        const std::set<std::string>& unlisted)
{
    const auto context = CoreDataStore::mainQueueContext();
    // Every learner and grade is read once: a list of thousands must not cost
    // a query, let alone a save, per learner.
    std::unordered_map<std::string, std::shared_ptr<Student>> learners;
    for (const auto& student : StudentFacade::getSharedInstance().fetchAllStudents()) {
        if (const auto login = student->login()) {
            learners.emplace(*login, student);
        }
    }
    // One login, one learner, whatever letters or order the list uses.
    const Verdicts verdicts = verdictsOn(records, unlisted);
    std::size_t unsaid = 0;
    for (const auto& [login, verdict] : verdicts) {
        unsaid += verdict == Verdict::RemovalUnsaid;
    }
    if (unsaid > 0) {
        spdlog::warn("{} learners a parent removed here are not made again from the shared list, which could not "
                     "be told of their removal yet",
                     unsaid);
    }
    std::unordered_map<std::string, std::shared_ptr<Grade>> grades;
    auto batch = std::make_unique<StudentBatch>(context);
    Session& session = Session::getSharedInstance();
    std::shared_ptr<Student> firstActive;
    bool deletedAny = false;
    std::size_t imported = 0;
    std::size_t walked = 0;

    // One save: the batch's learners and the deletions met since the last.
    const auto saveBatch = [&]() {
        std::string error;
        const std::size_t created = batch->size();
        bool saved = true;
        if (created > 0) {
            saved = batch->save(&error);
        } else if (deletedAny) {
            saved = context->save(&error);
        }
        if (!saved) {
            spdlog::error("The shared learner list could not be saved into the store: {}", error);
            return false;
        }
        imported += created;
        deletedAny = false;
        batch = std::make_unique<StudentBatch>(context);
        return true;
    };

    for (const StudentRecord& record : records) {
        // Between whole saves only: what is saved is whole, the rest of the
        // list is met again at the next start.
        if (batch->size() >= kLearnersPerSave) {
            if (!saveBatch()) {
                return;
            }
            spdlog::info("Imported {} new learners from the shared list so far", imported);
        }
        if (batch->size() == 0 && stopAsked && stopAsked()) {
            spdlog::info("The shared learner import stops at a stop request after {} of {} records; the rest "
                         "are imported at the next start",
                         walked, records.size());
            break;
        }
        ++walked;
        // Logins are stored lower-cased; the shared list keeps names as typed.
        const std::string login = record.login();
        const Verdict verdict = verdicts.at(login);
        const auto known = learners.find(login);
        if (verdict == Verdict::Removed) {
            if (known != learners.end()) {
                deleteLearner(known->second);
                learners.erase(known);
                deletedAny = true;
            }
            continue;
        }
        if (verdict == Verdict::RemovalUnsaid || record.deleted) {
            continue;
        }
        const std::string code = record.grade.empty() ? kDefaultGradeCode : record.grade;
        auto grade = grades.find(code);
        if (grade == grades.end()) {
            grade = grades.emplace(code, fetchGradeInformationFor(code)).first;
        }
        if (!grade->second) {
            continue;
        }
        std::shared_ptr<Student> student = known == learners.end() ? nullptr : known->second;
        if (!student) {
            // Created with the name as the list gives it, so sharing it back
            // matches this record exactly.
            student = batch->add(record.name, grade->second);
            if (student) {
                learners.emplace(login, student);
            }
        }
        if (student && record.active && !firstActive) {
            firstActive = student;
        }
    }

    if (!saveBatch()) {
        return;
    }
    if (imported > 0) {
        spdlog::info("Imported {} new learners from the shared list", imported);
    }
    // Asked once every removal is made, so where a removal of the learner
    // playing stands in the list does not decide who plays next.
    if (firstActive && firstActive->managedObjectContext() && !session.isStudentLoggedIn()) {
        session.beginSessionFor(*firstActive);
    }
}

void SharedLearnerImport::deleteLearner(const std::shared_ptr<Student>& student)
{
    Session& session = Session::getSharedInstance();
    const auto playing = session.getLoggedInStudentLogin();
    if (playing && Student::lowercaseLogin(*playing) == student->login()) {
        session.terminateSessionForLogin(*playing);
        // The learner's screens must be gone before its rows are: leaving a
        // board or story screen still records the learner's play. The home
        // screen then finds nobody logged in.
        if (goHome) {
            goHome();
        }
    }
    StudentFacade::deleteStudentRows(student, true);
}

void SharedLearnerImport::updateEmailSubscriptions()
{
    Session& session = Session::getSharedInstance();
    const std::string email = AppConfiguration::getInstance().getUserEmail();
    LaunchHooks& hooks = LaunchHooks::shared();
    // A removal is the parent's choice wherever the device is, and needs no
    // network: it holds before the launch's weekly run looks for an address.
    if (email == ConfigurationKeys::emailRemoved) {
        const auto subscriptions = session.getEmailSubscriptions();
        if (!subscriptions || !subscriptions->hasSubscriptions()) {
            return;
        }
        if (hooks.unSubscribeUser) {
            hooks.unSubscribeUser(*subscriptions);
        } else {
            spdlog::warn("No unsubscribe hook: the address removed in a sibling app stays subscribed here");
        }
        return;
    }
    // Sign-ups are offered in India only; elsewhere the stored subscription
    // stays as it is (a trip must not wipe it) and only the reports wait.
    if (email.empty() || !util::isIndia()) {
        return;
    }
    if (hooks.subscribeUser) {
        hooks.subscribeUser(email, true);
    } else {
        spdlog::warn("No subscribe hook: the address shared by a sibling app is not signed up");
    }
}

std::shared_ptr<Grade> SharedLearnerImport::fetchGradeInformationFor(const std::string& code)
{
    return Grade::fetchUniqueWithPredicate(key(Grade::Attributes::code) == code);
}

} // namespace quorvane
