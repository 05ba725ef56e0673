#include "equations/GamePlaySkillMeasures.h"

#include <cstdint>

#include "data/model/GamePlay.h"
#include "data/util/QuorvaneUtil.h"

namespace quorvane {

namespace {
constexpr double kPercent = 100.0;
constexpr double kFullWeight = 100.0;
constexpr double kHalfWeight = 50.0;
constexpr std::int64_t kSecondsPerMinute = 60;

// The row's four counts as numbers; an unset count is 0.
struct Tally {
    double correct;
    double wrong;
    double totalCorrect;
    double totalWrong;
};

Tally tallyOf(const GamePlaySkill& row)
{
    return {static_cast<double>(row.correctAnswers().value_or(0)), static_cast<double>(row.wrongAnswers().value_or(0)),
            static_cast<double>(row.totalCorrectAnswers().value_or(0)),
            static_cast<double>(row.totalWrongAnswers().value_or(0))};
}
} // namespace

double GamePlaySkillMeasures::computeAccuracyIndividual(const GamePlaySkill& row)
{
    const Tally t = tallyOf(row);
    if (t.wrong == 0) {
        return kPercent;
    }
    if (t.correct > 0) {
        return t.correct / (t.correct + t.wrong) * kPercent;
    }
    // Only wrong candies eaten: none right when the board had right ones,
    // else the share of its wrong candies left alone.
    // A tally with wrong candies eaten but none on the board is broken;
    // it gets no credit rather than a division by zero.
    if (t.totalCorrect > 0 || t.totalWrong <= 0) {
        return 0.0;
    }
    return (1.0 - t.wrong / t.totalWrong) * kPercent;
}

double GamePlaySkillMeasures::computeAccuracyWithMissed(const GamePlaySkill& row)
{
    const Tally t = tallyOf(row);
    if (t.totalCorrect > 0 && t.totalWrong > 0) {
        return (t.correct / t.totalCorrect - t.wrong / t.totalWrong) * kPercent;
    }
    if (t.totalCorrect > 0) {
        return t.correct / t.totalCorrect * kPercent;
    }
    if (t.totalWrong > 0) {
        return (1.0 - t.wrong / t.totalWrong) * kPercent;
    }
    return kPercent;
}

double GamePlaySkillMeasures::computeAccuracy(const GamePlaySkill& row)
{
    const double blended =
        (computeAccuracyIndividual(row) * kHalfWeight + computeAccuracyWithMissed(row) * kHalfWeight) / kFullWeight;
    return QuorvaneUtil::getSharedInstance().formattedDouble(blended);
}

double GamePlaySkillMeasures::computeSpeed(const GamePlaySkill& row)
{
    const auto play = row.gamePlay();
    const std::int64_t duration = play ? play->duration().value_or(0) : 0;
    if (duration == 0) {
        return 0.0;
    }
    const std::int64_t correct = row.correctAnswers().value_or(0);
    const std::int64_t totalCorrect = row.totalCorrectAnswers().value_or(0);
    if (totalCorrect >= 1) {
        return static_cast<double>(correct * kSecondsPerMinute / duration);
    }
    const std::int64_t avoided = row.totalWrongAnswers().value_or(0) - row.wrongAnswers().value_or(0);
    return static_cast<double>(avoided * kSecondsPerMinute) / static_cast<double>(duration);
}

} // namespace quorvane
