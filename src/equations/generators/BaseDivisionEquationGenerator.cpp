/*
 * Builds exact division equations for one division skill type. Each of the three generating
 * methods first checks correctDivisor through DivisorCheck, and gives nothing when the check
 * refuses it. An equality takes a wanted answer a and shows (a x c)/c, where c is correctDivisor.
 * An inequality draws a quotient from the window set by getMinNum1 and getMaxNum1, and a divisor
 * from the wrong-answer range, and shows quotient x divisor over that divisor. Products that leave
 * the int range are refused through product.
 */
#include "equations/generators/BaseDivisionEquationGenerator.h"

#include <algorithm>

#include "equations/Equation.h"
#include "equations/generators/DivisorCheck.h"

namespace quorvane {

namespace {
// Passed, with the entity id, to every DivisorCheck::isUsable call in this file.
constexpr const char* DivisorField = "correctDivisor";
} // namespace

std::optional<int> BaseDivisionEquationGenerator::nextAnswer(const SkillTypeValues& skillType,
                                                             std::optional<int> reference)
{
    // A refused divisor gives no answer here, which ends the answer loop of chooseAnswerFrom
    // before any answer is chosen.
    if (!DivisorCheck::isUsable(skillType.correctDivisor, DivisorField, skillType.entityId)) {
        return std::nullopt;
    }
    return drawAnswerOtherThan(skillType.minAnswer, skillType.maxAnswer, reference);
}

std::shared_ptr<Equation>
BaseDivisionEquationGenerator::generateEqualityEquationFor(const SkillTypeValues& skillType,
                                                           const std::vector<int>& chosenAnswers, bool isCorrect)
{
    const int divisor = skillType.correctDivisor;
    if (!DivisorCheck::isUsable(divisor, DivisorField, skillType.entityId)) {
        return nullptr;
    }
    // When pick yields no answer from chosenAnswers, no equation is made.
    const auto answer = draws().pick(chosenAnswers);
    if (!answer) {
        return nullptr;
    }
    // Example: answer 7 and divisor 3 give dividend 21, shown as 21/3 with current answer 21 / 3 =
    // 7. A product beyond int gives null.
    const auto dividend = product(*answer, divisor);
    if (!dividend) {
        return nullptr;
    }
    return createEquation(skillType, *answer, *dividend / divisor, *dividend, divisor, EquationFormat,
                          Equation::DivisionOperator, false, isCorrect);
}

std::shared_ptr<Equation> BaseDivisionEquationGenerator::generateInEqualityEquationFor(
    const SkillTypeValues& skillType, const std::vector<int>& chosenAnswers, const std::vector<int>& allAnswers,
    bool isCorrect, int inequalityType)
{
    if (!DivisorCheck::isUsable(skillType.correctDivisor, DivisorField, skillType.entityId)) {
        return nullptr;
    }
    const auto answer = draws().pick(chosenAnswers);
    if (!answer) {
        return nullptr;
    }
    const int lower = getMinNum1(skillType, inequalityType, *answer);
    const int upper = getMaxNum1(skillType, inequalityType, *answer);
    // Each try draws a fresh divisor and quotient. After MaxJudgedValueDraws tries with no fit,
    // null is returned.
    for (int drawn = 0; drawn < MaxJudgedValueDraws; ++drawn) {
        const int divisor = draws().between(skillType.minWrongAnswer, skillType.maxWrongAnswer);
        const int quotient = draws().between(lower, upper);
        const auto dividend = product(quotient, divisor);
        // A try is dropped when the divisor is below 1, the product overflows, the quotient is one
        // of allAnswers, or isOnSide rejects the quotient for the wanted answer and isCorrect.
        if (divisor < 1 || !dividend || contains(allAnswers, quotient)
            || !isOnSide(inequalityType, quotient, *answer, chosenAnswers, isCorrect)) {
            continue;
        }
        return createEquation(skillType, *answer, quotient, *dividend, divisor, EquationFormat,
                              Equation::DivisionOperator, false, isCorrect);
    }
    return nullptr;
}

int BaseDivisionEquationGenerator::getMinNum1(const SkillTypeValues& skillType, int inequalityType,
                                              int chosenAnswer) const
{
    // Example with answer 10: below gives a window from min(minNum1, 9) up to 9, above gives 11 up
    // to max(maxNum1, 11), and any other type gives minNum1 to maxNum1.
    if (inequalityType == BelowAnswerType) {
        return std::min(skillType.minNum1, chosenAnswer - 1);
    }
    if (inequalityType == AboveAnswerType) {
        return chosenAnswer + 1;
    }
    return skillType.minNum1;
}

int BaseDivisionEquationGenerator::getMaxNum1(const SkillTypeValues& skillType, int inequalityType,
                                              int chosenAnswer) const
{
    if (inequalityType == BelowAnswerType) {
        return chosenAnswer - 1;
    }
    if (inequalityType == AboveAnswerType) {
        return std::max(skillType.maxNum1, chosenAnswer + 1);
    }
    return skillType.maxNum1;
}

} // namespace quorvane
