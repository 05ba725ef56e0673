/*
 * Answers the analytics core's questions about the application: it reads the session for the
 * parent's address and the student store for learners and grades, and it builds the app name, code
 * and base event properties from the pipeline's constants and the edition checks.
 */
#include "analytics/AppInfo.h"

#include "analytics/AnalyticsConstants.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/Grade.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "data/util/DeviceRegionUtil.h"

namespace quorvane::analytics {

AppInfo& AppInfo::getInstance()
{
    static AppInfo* instance = new AppInfo();
    return *instance;
}

std::string AppInfo::getUserEmail() const
{
    const auto subscriptions = Session::getSharedInstance().getEmailSubscriptions();
    // A session with no subscription object and one with an empty list both give the empty
    // address.
    if (!subscriptions || !subscriptions->hasSubscriptions()) {
        return {};
    }
    return subscriptions->getFirst()->email;
}

std::map<std::string, std::string> AppInfo::getStudentGrades() const
{
    std::map<std::string, std::string> grades;
    for (const auto& student : StudentFacade::getSharedInstance().fetchAllStudents()) {
        // A learner without a grade object gets kUnknownValue as well as one whose grade has no
        // code.
        std::string login = student->login().value_or(kUnknownValue);
        std::string code = kUnknownValue;
        if (const auto grade = student->grade()) {
            code = grade->code().value_or(kUnknownValue);
        }
        // emplace does nothing for a login already in the map, so the learner fetched first wins.
        grades.emplace(std::move(login), std::move(code));
    }
    return grades;
}

std::string AppInfo::getAppName() const
{
    return kAppName;
}

std::string AppInfo::getAppCode() const
{
    // In a free edition "nw1" becomes "nw1_free".
    return isFreeEdition() ? std::string(kAppCode) + kFreeEditionSuffix : std::string(kAppCode);
}

bool AppInfo::isFreeEdition() const
{
    // One true sibling check is enough to make the edition free.
    return util::isSiblingFreeEdition1() || util::isSiblingFreeEdition2() || util::isSiblingFreeEdition3()
        || util::isSiblingFreeEdition4() || util::isSiblingFreeEdition5();
}

std::map<std::string, std::string> AppInfo::getBaseEventProperties() const
{
    return {{kAppProperty, getAppName()}, {kAppCodeProperty, getAppCode()}};
}

} // namespace quorvane::analytics
