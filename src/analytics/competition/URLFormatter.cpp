/*
 * Builds the leaderboard address from the stored students and the competition setting.
 * getLeaderboardURL gathers each student's remote id and first name, and formatLeaderboardURL
 * appends them as encoded query pairs.
 */
#include "analytics/competition/URLFormatter.h"

#include <memory>

#include "data/accounts/StudentFacade.h"
#include "data/model/Student.h"
#include "data/settings/ServerSettings.h"
#include "platform/services/HttpClient.h"

namespace quorvane {

std::string URLFormatter::getLeaderboardURL()
{
    std::vector<Learner> learners;
    for (const std::shared_ptr<Student>& student : StudentFacade::getSharedInstance().fetchAllStudents()) {
        // Either field may be missing; formatLeaderboardURL turns a missing one into an empty
        // value.
        learners.push_back({student->remoteId(), student->firstname()});
    }
    return formatLeaderboardURL(ServerSettings::sharedInstance().getCompetitionURL(), learners);
}

std::string URLFormatter::formatLeaderboardURL(const std::string& competitionURL, const std::vector<Learner>& learners)
{
    // Pairs keep insertion order, so each learner's id and name sit side by side. For example,
    // learners (7, "Ann") and (no id, "Bo") give
    // base?student_id=7&student_name=Ann&student_id=&student_name=Bo.
    HttpClient::Fields fields;
    for (const Learner& learner : learners) {
        fields.emplace_back(kStudentIdParameter, learner.remoteId.value_or(""));
        fields.emplace_back(kStudentNameParameter, learner.firstname.value_or(""));
    }
    // The form encoding leaves only letters, digits and "-._~" as they are:
    // exactly what a query component may hold unencoded.
    return competitionURL + "?" + HttpClient::encodeForm(fields);
}

} // namespace quorvane
