#pragma once
// The recorder of board plays and the judge of a learner's progress per
// skill type: from the learner's recent plays it keeps each skill summary's
// accuracy, speed and status. One shared instance for the process, working
// in the context it is given (the store's main-queue context).
#include <memory>
#include <optional>
#include <string>

namespace quorvane {

class GamePlaySkill;
class ManagedObjectContext;
class StudentSkillSummary;

class Log {
public:
    static Log& getSharedInstance();

    // Sets the summary's speed and accuracy to the averages over the
    // learner's last N play-skill rows of the row's skill type (N the
    // skill's answers considered, 0 for all) among plays not aborted up to
    // the row's play, then its status: "COMPLETED" when the accuracy and
    // the summary's correct answers reach the skill's minimums, else
    // "IN_PROGRESS". The new status; nullopt without a summary.
    std::optional<std::string> computeStudentSkillSummaryAccuracy(
        const std::shared_ptr<ManagedObjectContext>& context, const std::shared_ptr<GamePlaySkill>& gamePlaySkill,
        const std::shared_ptr<StudentSkillSummary>& studentSkillSummary);

private:
    Log() = default;
};

} // namespace quorvane
