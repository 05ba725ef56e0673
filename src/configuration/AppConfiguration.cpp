/*
 * Fronts three singleton services: usage calls go to AppService, e-mail calls to UserService and
 * learner calls to StudentService. Reads prefer the local value and fall back to the global one
 * only when the local one is empty. Writes wrap the learner's fields in a StudentRecord whose two
 * flags differ between adding and removing.
 */
#include "configuration/AppConfiguration.h"

#include "configuration/AppService.h"
#include "configuration/StudentService.h"
#include "configuration/UserService.h"

namespace quorvane::configuration {

AppConfiguration& AppConfiguration::getInstance()
{
    // The instance is allocated once and never deleted, so it stays usable during static
    // destruction, and C++11 makes the initialisation of this local static thread-safe.
    static auto* instance = new AppConfiguration();
    return *instance;
}

void AppConfiguration::load()
{
    // The stores are set up before either service loads, and users load before students.
    setUpStores();
    UserService::getInstance().load();
    StudentService::getInstance().load();
}

bool AppConfiguration::isFirstLaunch()
{
    return AppService::getInstance().isFirstLaunch();
}

void AppConfiguration::incrementAppUsage()
{
    AppService::getInstance().incrementAppUsage();
}

std::string AppConfiguration::getUserEmail()
{
    UserService& users = UserService::getInstance();
    std::string email = users.getLocalEmail();
    // Only an empty local address falls back to the global one, so a local "email_removed" is
    // returned as it is.
    return email.empty() ? users.getGlobalEmail() : email;
}

void AppConfiguration::setUserEmail(const std::string& email)
{
    UserService::getInstance().setEmail(email);
}

void AppConfiguration::addOrUpdateStudent(const std::string& name, const std::string& grade, std::int32_t gradeId)
{
    // The two flags are true, false here and false, true in removeStudent.
    StudentRecord student{name, grade, gradeId, true, false};
    StudentService::getInstance().addOrUpdateStudent(student);
}

void AppConfiguration::removeStudent(const std::string& name, const std::string& grade, std::int32_t gradeId)
{
    StudentRecord student{name, grade, gradeId, false, true};
    StudentService::getInstance().removeStudent(student);
}

std::vector<StudentRecord> AppConfiguration::getStudents()
{
    StudentService& students = StudentService::getInstance();
    std::vector<StudentRecord> local = students.getLocalStudents();
    // An empty local list gives the global list, even when that one is empty too.
    return local.empty() ? students.getGlobalStudents() : local;
}

} // namespace quorvane::configuration
