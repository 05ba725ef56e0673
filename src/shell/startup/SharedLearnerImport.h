#pragma once
// Brings the learner list shared with the maker's sibling apps into this
// game, at launch and at every return to the foreground. The list is read
// by login: records of one login, in whatever letters, are one learner, who
// is removed only when each of them says so. Removals made here that the
// list was not told of are told first, and such a learner is never made
// again from it. Learners deleted elsewhere are deleted here (a learner who
// is playing is first sent home), new ones are created with their grade and
// their name as the list gives it, kLearnersPerSave to a save; once every
// removal is made, the first active one is logged in when nobody is; then the parent's report subscription follows the shared
// address: a removal there forgets it (anywhere), a new address is signed
// up (India only); outside India the stored subscription is kept. Run by the
// application controller on the main thread.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "configuration/json/exception.h"
#include "platform/foundation/StopRequest.h"

namespace quorvane {

class Grade;
class Student;

namespace configuration {
struct StudentRecord;
} // namespace configuration

class SharedLearnerImport {
public:
    // Used when a shared learner has no grade code.
    static constexpr const char* kDefaultGradeCode = "KG";
    // The shared list last refused (its size and time of change), in the
    // settings: a list refused at one start is an error once, then a plain
    // line at the starts that find it unchanged.
    static constexpr const char* kRefusedListKey = "SharedLearnerListRefused";
    // New learners saved in one transaction: a stop asked during the import
    // of thousands waits for one save, a second or two under the sanitizers.
    static constexpr std::size_t kLearnersPerSave = 250;

    // `goHome` leaves whatever screen is running for the home screen, at once.
    // `stopAsked` answers whether the game is stopping (by default the
    // process's StopRequest): asked before the list is read and after each save.
    explicit SharedLearnerImport(std::function<void()> goHome,
                                 std::function<bool()> stopAsked = StopRequest::isRequested);

    void run();

    // The grade with that code, or null.
    static std::shared_ptr<Grade> fetchGradeInformationFor(const std::string& code);

private:
    // What the list says of a login, all its records together.
    enum class Verdict {
        Kept,
        Removed,
        // Removed here, and the list could not be told yet.
        RemovalUnsaid,
    };
    using Verdicts = std::map<std::string, Verdict>;
    // `unlisted`: the logins of removals the list was not told of.
    static Verdicts verdictsOn(const std::vector<configuration::StudentRecord>& records,
                               const std::set<std::string>& unlisted);
    // Walks the list in order and saves what it changed a batch at a time:
    // new learners, deleted ones with them; a stop request ends the walk
    // after a whole save (the rest waits for the next start). Then logs the
    // first active learner in when nobody is.
    void importRecords(const std::vector<configuration::StudentRecord>& records, const std::set<std::string>& unlisted);
    void deleteLearner(const std::shared_ptr<Student>& student);
    void updateEmailSubscriptions();
    // Where sibling apps keep the list, for the log.
    static std::filesystem::path sharedListPath();
    // The list's file as it is now, to know it again: "<size>:<time>".
    static std::string sharedListStamp();
    // Logs why the list is refused: an error the first time this file is.
    static void tellRefused(const json::exception& error);
    // What is wrong with an unreadable list, in words.
    static std::string describe(const json::exception& error);

    std::function<void()> goHome;
    std::function<bool()> stopAsked;
};

} // namespace quorvane
