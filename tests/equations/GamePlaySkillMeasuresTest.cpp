// The measures of one skill type in one play, from its tally and the play's
// duration: the table of the rules' corner cases.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "data/model/GamePlay.h"
#include "data/model/GamePlaySkill.h"
#include "equations/GamePlaySkillMeasures.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

class GamePlaySkillMeasuresTest : public StoreTestFixture {};

TEST_F(GamePlaySkillMeasuresTest, AccuracyAndSpeedFollowTheTally)
{
    struct Case {
        int correct, wrong, totalCorrect, totalWrong, duration;
        double individual, withMissed, accuracy, speed;
    };
    const Case cases[] = {
        {8, 2, 10, 6, 90, 80, 46.6666667, 63.34, 5},
        // No right candy on the board: the rate of wrong ones avoided.
        {0, 2, 0, 5, 45, 60, 60, 60, 4.0},
        {0, 3, 4, 6, 60, 0, -50, -25, 0},
        {0, 0, 0, 0, 30, 100, 100, 100, 0},
        // A play of no duration has no speed; whole candies a minute only.
        {5, 0, 5, 0, 0, 100, 100, 100, 0},
        {1, 0, 3, 0, 61, 100, 33.3333333, 66.67, 0},
        // More eaten than the board held: above 100.
        {6, 0, 4, 0, 60, 100, 150, 125, 6},
        // Wrong candies eaten that the board never had: no credit, no
        // division by zero.
        {0, 2, 0, 0, 60, 0, 100, 50, -2},
    };
    buildSeed();
    const auto context = startStore();
    for (const Case& c : cases) {
        auto play = GamePlay::createManagedObjectInContext(context);
        play->setDuration(c.duration);
        auto row = GamePlaySkill::createManagedObjectInContext(context);
        row->setGamePlay(play);
        row->setCorrectAnswers(c.correct);
        row->setWrongAnswers(c.wrong);
        row->setTotalCorrectAnswers(c.totalCorrect);
        row->setTotalWrongAnswers(c.totalWrong);
        SCOPED_TRACE(testing::Message() << c.correct << " " << c.wrong << " " << c.totalCorrect << " " << c.totalWrong
                                        << " " << c.duration);
        EXPECT_NEAR(GamePlaySkillMeasures::computeAccuracyIndividual(*row), c.individual, 1e-6);
        EXPECT_NEAR(GamePlaySkillMeasures::computeAccuracyWithMissed(*row), c.withMissed, 1e-6);
        EXPECT_DOUBLE_EQ(GamePlaySkillMeasures::computeAccuracy(*row), c.accuracy);
        EXPECT_DOUBLE_EQ(GamePlaySkillMeasures::computeSpeed(*row), c.speed);
    }
}

} // namespace
} // namespace quorvane
