#pragma once
// The one entry through which the game reaches the configuration shared
// with the maker's sibling apps: the parent's e-mail address, the learner
// list and the app-usage counter. One instance for the process, created on
// first use and never destroyed. The learner-list calls throw the json
// reader's exceptions when the stored list cannot be read.
#include <cstdint>
#include <string>
#include <vector>

#include "configuration/StudentRecord.h"
#include "configuration/json/exception.h"

namespace quorvane::configuration {

class AppConfiguration {
public:
    static AppConfiguration& getInstance();
    virtual ~AppConfiguration() = default;

    // Takes the shared e-mail address and learner list into the local store.
    void load();
    bool isFirstLaunch();
    void incrementAppUsage();
    // The local address, else the shared one; "email_removed" means none.
    std::string getUserEmail();
    void setUserEmail(const std::string& email);
    // Adds the learner, or updates and revives it, as the active learner.
    void addOrUpdateStudent(const std::string& name, const std::string& grade, std::int32_t gradeId);
    // Marks the learner of that name deleted in the shared list.
    void removeStudent(const std::string& name, const std::string& grade, std::int32_t gradeId);
    // The local list, else the shared one.
    std::vector<StudentRecord> getStudents();

protected:
    AppConfiguration() = default;

private:
    // Where a platform must prepare its shared stores; nothing to do here.
    void setUpStores() {}
};

} // namespace quorvane::configuration
