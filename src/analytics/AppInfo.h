#pragma once
// The application's data as the analytics core sees it: the parent's
// address, the learners with their grades, the app name and code (with the
// free editions' suffix) and the base properties of every event. Free of
// state; main thread (it reads the session and the store).
#include <map>
#include <string>

namespace quorvane::analytics {

class AppInfo {
public:
    static AppInfo& getInstance();

    // The first report subscription's address; empty when there is none.
    std::string getUserEmail() const;
    // Login to grade code; "Unknown" for a missing login or code; the first
    // of two learners with the same key stays.
    std::map<std::string, std::string> getStudentGrades() const;
    std::string getAppName() const;
    std::string getAppCode() const;
    bool isFreeEdition() const;
    // "App" and "AppCode".
    std::map<std::string, std::string> getBaseEventProperties() const;

private:
    AppInfo() = default;
};

} // namespace quorvane::analytics
