#pragma once
// The address of the competition's leaderboard page: the remote setting
// competitionURL, then one student_id and student_name pair per learner on
// this device. Values are percent-encoded as query components, so a name
// such as "x&student_id=7" stays one name and cannot add a parameter.
// Main thread (it reads the store).
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

class URLFormatter {
public:
    // What the address needs of one learner.
    struct Learner {
        std::optional<std::string> remoteId;
        std::optional<std::string> firstname;
    };

    static constexpr const char* kStudentIdParameter = "student_id";
    static constexpr const char* kStudentNameParameter = "student_name";

    // From the remote settings and every learner in the store's order.
    static std::string getLeaderboardURL();
    // The base, "?", then the learners' pairs joined by "&"; a learner
    // without a remote id or name gives an empty value.
    static std::string formatLeaderboardURL(const std::string& competitionURL, const std::vector<Learner>& learners);
};

} // namespace quorvane
