// A learner's skill summary judged from the learner's recent plays of one
// skill type: which play-skill rows count, how many, and when the skill is
// completed.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "data/model/GamePlay.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/RecordStatus.h"
#include "data/model/Skill.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Student.h"
#include "data/model/StudentSkillSummary.h"
#include "equations/Log.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

// SetUp runs before every test and builds the seed again, so values set by one test are not seen
// by another.
class LogTest : public StoreTestFixture {
protected:
    // Skill type 101 of a skill asking for accuracy 80 and 20 correct
    // answers. Learner 1's plays of 101 (accuracy, speed): 1 ended (60, 2),
    // 2 aborted (100, 9), 3 ended (90, 4), 5 ended later (0, 0); learner 2's
    // play 4 (10, 1); and a row of another skill type in play 3.
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        // The seed is built inside this lambda, and the store is started only afterwards; summary
        // and row are then looked up in the context that startStore returns, which judge and
        // setConsidered use.
        buildSeed([](const auto& context) {
            auto skill = Skill::createManagedObjectInContext(context);
            skill->setEntityId(1);
            skill->setMinAccuracy(80.0);
            skill->setMinCorrectAnswers(20);
            // 0 is the value under which the first test expects both of the learner's ended plays
            // to be averaged.
            skill->setLastNAnswerToConsider(0);
            for (int id : {101, 102}) {
                auto skillType = SkillTypeAddition::createManagedObjectInContext(context);
                skillType->setEntityId(id);
                skillType->setSkill(skill);
            }
            for (int id : {1, 2}) {
                auto student = Student::createManagedObjectInContext(context);
                student->setEntityId(id);
            }
            struct Play {
                int id, student;
                const char* status;
                double accuracy, speed;
            };
            const Play plays[] = {{1, 1, RecordStatus::PLAY_ENDED, 60, 2},
                                  {2, 1, RecordStatus::PLAY_ABORTED, 100, 9},
                                  {3, 1, RecordStatus::PLAY_ENDED, 90, 4},
                                  {4, 2, RecordStatus::PLAY_ENDED, 10, 1},
                                  {5, 1, RecordStatus::PLAY_ENDED, 0, 0}};
            for (const Play& p : plays) {
                auto play = GamePlay::createManagedObjectInContext(context);
                play->setEntityId(p.id);
                play->setStatus(p.status);
                // The students were created above in the same context, so this lookup finds them.
                play->setStudent(Student::findByEntityId(p.student, context));
                auto row = GamePlaySkill::createManagedObjectInContext(context);
                // Each play's row takes the play's id, which is how row 3 fetched below is the row
                // of play 3.
                row->setEntityId(p.id);
                row->setGamePlay(play);
                row->setSkillType(SkillType::findByEntityId(101, context));
                row->setAccuracy(p.accuracy);
                row->setSpeed(p.speed);
            }
            // This row sits in the same play 3 as the judged row but has skill type 102; its
            // accuracy of 0 would pull the average below 75 if it were counted.
            auto other = GamePlaySkill::createManagedObjectInContext(context);
            other->setEntityId(6);
            other->setGamePlay(GamePlay::findByEntityId(3, context));
            other->setSkillType(SkillType::findByEntityId(102, context));
            other->setAccuracy(0.0);
            // The summary starts COMPLETED with 20 correct answers, exactly the skill's minimum,
            // so in the first test only accuracy decides the status.
            auto summary = StudentSkillSummary::createManagedObjectInContext(context);
            summary->setEntityId(1);
            summary->setStudent(Student::findByEntityId(1, context));
            summary->setSkillType(SkillType::findByEntityId(101, context));
            summary->setCorrectAnswers(20);
            summary->setStatus(RecordStatus::COMPLETED);
        });
        context = startStore();
        summary = StudentSkillSummary::findByEntityId(1, context);
        row = GamePlaySkill::findByEntityId(3, context);
    }

    // Returns the status; the tests then read accuracy, speed and status from the same summary
    // object, so the call updates it in place.
    std::optional<std::string> judge()
    {
        return Log::getSharedInstance().computeStudentSkillSummaryAccuracy(context, row, summary);
    }

    // Edits skill 1 in the started context, so the next judge() sees the change; minAccuracy
    // defaults back to the seed's 80.
    void setConsidered(int answers, double minAccuracy = 80.0)
    {
        auto skill = Skill::findByEntityId(1, context);
        skill->setLastNAnswerToConsider(answers);
        skill->setMinAccuracy(minAccuracy);
    }

    std::shared_ptr<ManagedObjectContext> context;
    std::shared_ptr<StudentSkillSummary> summary;
    std::shared_ptr<GamePlaySkill> row;
};

TEST_F(LogTest, AveragesTheLearnersEndedPlaysUpToThisOne)
{
    // Plays 3 and 1 only: not the aborted one, the other learner's, the later
    // one or another skill type's row.
    EXPECT_EQ(judge(), RecordStatus::IN_PROGRESS);
    // (60 + 90) / 2 = 75 and (2 + 4) / 2 = 3; value_or(-1) turns an unset value into a failing
    // number.
    EXPECT_DOUBLE_EQ(summary->accuracy().value_or(-1), 75.0);
    EXPECT_DOUBLE_EQ(summary->speed().value_or(-1), 3.0);

    // The newest N only.
    setConsidered(1);
    judge();
    // With 1, only play 3 is left: accuracy 90, speed 4.
    EXPECT_DOUBLE_EQ(summary->accuracy().value_or(-1), 90.0);
    EXPECT_DOUBLE_EQ(summary->speed().value_or(-1), 4.0);
}

TEST_F(LogTest, ReachingBothMinimumsExactlyCompletesTheSkillAndFallingBackUndoesIt)
{
    // Accuracy 90 meets a minimum of 90 and 20 correct answers meet 20, so each limit is passed
    // when equal.
    setConsidered(1, 90.0);
    EXPECT_EQ(judge(), RecordStatus::COMPLETED);
    EXPECT_EQ(summary->status(), RecordStatus::COMPLETED);

    // 19 is below 20, so the status goes back to IN_PROGRESS on the summary as well as in the
    // result.
    summary->setCorrectAnswers(19);
    EXPECT_EQ(judge(), RecordStatus::IN_PROGRESS);
    EXPECT_EQ(summary->status(), RecordStatus::IN_PROGRESS);

    // A null summary gives an empty result.
    EXPECT_FALSE(Log::getSharedInstance().computeStudentSkillSummaryAccuracy(context, row, nullptr));
}

} // namespace
} // namespace quorvane
