#include "shell/startup/SharedLearnerImport.h"

#include <vector>

#include <spdlog/spdlog.h>

#include "configuration/AppConfiguration.h"
#include "configuration/ConfigurationKeys.h"
#include "configuration/StudentRecord.h"
#include "configuration/json/exception.h"
#include "data/util/DeviceRegionUtil.h"
#include "data/model/Grade.h"
#include "data/settings/Session.h"
#include "data/model/Student.h"
#include "data/accounts/StudentFacade.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/KeyPath.h"
#include "shell/startup/LaunchHooks.h"

namespace quorvane {

using configuration::AppConfiguration;
using configuration::ConfigurationKeys;
using configuration::StudentRecord;

SharedLearnerImport::SharedLearnerImport(std::function<void()> goHomeNow) : goHome(std::move(goHomeNow)) {}

void SharedLearnerImport::run()
{
    if (UserDefaults::standardUserDefaults().boolForKey(ConfigurationKeys::skipQuorvaneConfiguration))
        return;

    AppConfiguration& configuration = AppConfiguration::getInstance();
    std::vector<StudentRecord> records;
    // A shared list that cannot be read must not stop the game from starting:
    // it is skipped and tried again at the next return to the foreground.
    try {
        configuration.load();
        records = configuration.getStudents();
    } catch (const json::exception& error) {
        spdlog::error("The shared learner list cannot be read (stopped at byte {}); skipped", error.position);
        records.clear();
    }
    spdlog::info("GOt existingStudents ");
    for (const StudentRecord& record : records)
        importRecord(record);
    spdlog::info("finished iterating over students ");
    updateEmailSubscriptions();
}

void SharedLearnerImport::importRecord(const StudentRecord& record)
{
    // Logins are stored lower-cased; the shared list keeps names as typed.
    const std::string login = Student::lowercaseLogin(record.name);
    if (record.deleted) {
        deleteLearner(login);
        return;
    }
    const std::string code = record.grade.empty() ? kDefaultGradeCode : record.grade;
    const auto grade = fetchGradeInformationFor(code);
    if (!grade)
        return;
    StudentFacade& facade = StudentFacade::getSharedInstance();
    auto student = facade.fetchStudentByLogin(login);
    if (!student)
        student = facade.createParentAndStudentIfRequired(login, grade->entityId().value_or(0));
    Session& session = Session::getSharedInstance();
    if (student && record.active && !session.isStudentLoggedIn())
        session.beginSessionFor(*student);
}

void SharedLearnerImport::deleteLearner(const std::string& login)
{
    Session& session = Session::getSharedInstance();
    const auto playing = session.getLoggedInStudentLogin();
    if (playing && Student::lowercaseLogin(*playing) == login) {
        session.terminateSessionForLogin(*playing);
        // The learner's screens must be gone before its rows are: leaving a
        // board or story screen still records the learner's play. The home
        // screen then finds nobody logged in.
        if (goHome)
            goHome();
    }
    StudentFacade::getSharedInstance().deleteStudentWithLogin(login);
}

void SharedLearnerImport::updateEmailSubscriptions()
{
    Session& session = Session::getSharedInstance();
    if (!util::isIndia()) {
        session.removeEmailSubscriptions();
        return;
    }
    const std::string email = AppConfiguration::getInstance().getUserEmail();
    if (email.empty())
        return;
    LaunchHooks& hooks = LaunchHooks::shared();
    if (email == ConfigurationKeys::emailRemoved) {
        const auto subscriptions = session.getEmailSubscriptions();
        if (hooks.unSubscribeUser && subscriptions)
            hooks.unSubscribeUser(*subscriptions);
    } else if (hooks.subscribeUser) {
        hooks.subscribeUser(email, true);
    }
}

std::shared_ptr<Grade> SharedLearnerImport::fetchGradeInformationFor(const std::string& code)
{
    return Grade::fetchUniqueWithPredicate(key("code") == code);
}

} // namespace quorvane
