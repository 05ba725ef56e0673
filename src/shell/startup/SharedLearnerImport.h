#pragma once
// Brings the learner list shared with the maker's sibling apps into this
// game, at launch and at every return to the foreground: learners deleted
// elsewhere are deleted here (a learner who is playing is first sent home),
// new ones are created with their grade, the first active one is logged in
// when nobody is; then the parent's report subscription follows the shared
// address (India only) or is cleared. Run by the application controller on
// the main thread.
#include <functional>
#include <memory>
#include <string>

namespace quorvane {

class Grade;

namespace configuration {
struct StudentRecord;
}

class SharedLearnerImport {
public:
    // Used when a shared learner has no grade code.
    static constexpr const char* kDefaultGradeCode = "KG";

    // `goHome` leaves whatever screen is running for the home screen, at once.
    explicit SharedLearnerImport(std::function<void()> goHome);

    void run();

    // The grade with that code, or null.
    static std::shared_ptr<Grade> fetchGradeInformationFor(const std::string& code);

private:
    void importRecord(const configuration::StudentRecord& record);
    void deleteLearner(const std::string& login);
    void updateEmailSubscriptions();

    std::function<void()> goHome;
};

} // namespace quorvane
