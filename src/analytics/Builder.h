#pragma once
// Makes the analytics core's records: a user profile from the application's
// data (AppInfo) and an event from a property map. What it makes is the
// caller's. One instance, made on first use; main thread.
#include <map>
#include <string>
#include <vector>

#include "analytics/Event.h"
#include "analytics/StudentGrade.h"
#include "analytics/UserProfile.h"

namespace quorvane::analytics {

class Builder {
public:
    static Builder& getInstance();

    virtual ~Builder() = default;

    // Address, app name, app code and learners, in that order.
    virtual UserProfile build();
    // Throws std::out_of_range when "EventName" is missing.
    Event createEvent(std::map<std::string, std::string> properties);
    // The learners in ascending order of login.
    std::vector<StudentGrade> buildStudentGrades();

protected:
    Builder() = default;
};

} // namespace quorvane::analytics
