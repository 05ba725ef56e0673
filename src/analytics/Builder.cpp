/*
 * Builds analytics records from AppInfo: build() fills a profile's address, app name, app code and
 * learners in that order, and createEvent() hands its map to Event, which takes the name out of
 * it.
 */
#include "analytics/Builder.h"

#include "analytics/AppInfo.h"

namespace quorvane::analytics {

Builder& Builder::getInstance()
{
    static Builder* instance = new Builder();
    return *instance;
}

UserProfile Builder::build()
{
    AppInfo& info = AppInfo::getInstance();
    UserProfile profile;
    // With no report subscription the address set here is empty.
    profile.setEmail(info.getUserEmail());
    profile.setAppName(info.getAppName());
    profile.setAppCode(info.getAppCode());
    profile.setStudents(buildStudentGrades());
    return profile;
}

Event Builder::createEvent(std::map<std::string, std::string> properties)
{
    return Event(std::move(properties));
}

std::vector<StudentGrade> Builder::buildStudentGrades()
{
    std::vector<StudentGrade> students;
    // The map is ordered by login, which is the order the profile promises.
    for (auto& [login, grade] : AppInfo::getInstance().getStudentGrades()) {
        // Each pair becomes one StudentGrade, so two learners sharing a login give one entry.
        students.emplace_back(login, grade);
    }
    return students;
}

} // namespace quorvane::analytics
