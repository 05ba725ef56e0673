/*
 * Builds times-table equations around the table number in correctMultiplier. DivisorCheck guards
 * each public method first, so none of them divides by a table of 0 or less. nextAnswer draws
 * answers of the form table times a multiplier. The equality method turns a picked answer back
 * into table x multiplier. The inequality method multiplies a factor from the wrong-answer range
 * by a multiplier from the window that getMinNum1 and getMaxNum1 derive from the picked answer. No
 * state is kept between calls.
 */
#include "equations/generators/BaseMultiplicationEquationGenerator.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "equations/Equation.h"
#include "equations/generators/DivisorCheck.h"

namespace quorvane {

namespace {
constexpr const char* MultiplierField = "correctMultiplier";
} // namespace

std::optional<int> BaseMultiplicationEquationGenerator::nextAnswer(const SkillTypeValues& skillType,
                                                                   std::optional<int> reference)
{
    const int table = skillType.correctMultiplier;
    if (!DivisorCheck::isUsable(table, MultiplierField, skillType.entityId)) {
        return std::nullopt;
    }
    // The reference's multiplier is avoided so the next answer differs: reference 24 with table 6
    // avoids 4, and without a reference 0 is avoided.
    const int avoided = reference ? *reference / table : 0;
    const auto multiplier = draws().betweenExcluding(skillType.minNum1, skillType.maxNum1, {avoided});
    // Only the avoided multiplier is left: asking it again keeps the play possible.
    return product(multiplier.value_or(avoided), table);
}

std::shared_ptr<Equation>
BaseMultiplicationEquationGenerator::generateEqualityEquationFor(const SkillTypeValues& skillType,
                                                                 const std::vector<int>& chosenAnswers, bool isCorrect)
{
    const int table = skillType.correctMultiplier;
    if (!DivisorCheck::isUsable(table, MultiplierField, skillType.entityId)) {
        return nullptr;
    }
    const auto answer = draws().pick(chosenAnswers);
    if (!answer) {
        return nullptr;
    }
    // Integer division recovers the multiplier, and the check below rejects non-multiples: 42 / 6
    // gives 7 and 7 x 6 = 42 passes, while 45 / 6 also gives 7 but 42 is not 45, so null.
    const int multiplier = *answer / table;
    if (multiplier * table != *answer) {
        return nullptr;
    }
    return createEquation(skillType, *answer, *answer, table, multiplier, EquationFormat,
                          Equation::MultiplicationOperator, false, isCorrect);
}

std::shared_ptr<Equation> BaseMultiplicationEquationGenerator::generateInEqualityEquationFor(
    const SkillTypeValues& skillType, const std::vector<int>& chosenAnswers, const std::vector<int>& allAnswers,
    bool isCorrect, int inequalityType)
{
    if (!DivisorCheck::isUsable(skillType.correctMultiplier, MultiplierField, skillType.entityId)) {
        return nullptr;
    }
    const auto answer = draws().pick(chosenAnswers);
    if (!answer) {
        return nullptr;
    }
    const int lower = getMinNum1(skillType, inequalityType, *answer);
    const int upper = getMaxNum1(skillType, inequalityType, *answer);
    if (lower == upper) {
        spdlog::warn("Min: {} and Max: {}", lower, upper);
    }
    // Each try draws a fresh factor and multiplier. A try is dropped when the product is empty,
    // already among allAnswers, or on the wrong side of the answer. Null follows after
    // MaxJudgedValueDraws tries.
    for (int drawn = 0; drawn < MaxJudgedValueDraws; ++drawn) {
        const int factor = draws().between(skillType.minWrongAnswer, skillType.maxWrongAnswer);
        const int multiplier = draws().between(lower, upper);
        const auto value = product(factor, multiplier);
        if (!value || contains(allAnswers, *value)
            || !isOnSide(inequalityType, *value, *answer, chosenAnswers, isCorrect)) {
            continue;
        }
        return createEquation(skillType, *answer, *value, factor, multiplier, EquationFormat,
                              Equation::MultiplicationOperator, false, isCorrect);
    }
    return nullptr;
}

int BaseMultiplicationEquationGenerator::getMinNum1(const SkillTypeValues& skillType, int inequalityType,
                                                    int chosenAnswer) const
{
    // The window is built around q = answer / table, with q = 0 when the table is not positive.
    // For answer 42 and table 6, q is 7, so BelowAnswerType starts at the smaller of minNum1 and
    // 6, and AboveAnswerType at 8.
    const int multiplier = skillType.correctMultiplier > 0 ? chosenAnswer / skillType.correctMultiplier : 0;
    if (inequalityType == BelowAnswerType) {
        return std::min(skillType.minNum1, multiplier - 1);
    }
    if (inequalityType == AboveAnswerType) {
        return multiplier + 1;
    }
    return skillType.minNum1;
}

int BaseMultiplicationEquationGenerator::getMaxNum1(const SkillTypeValues& skillType, int inequalityType,
                                                    int chosenAnswer) const
{
    // Matching upper bound: with q = 7, BelowAnswerType stops at 6 and AboveAnswerType at the
    // larger of maxNum1 and 8. Any other type keeps maxNum1.
    const int multiplier = skillType.correctMultiplier > 0 ? chosenAnswer / skillType.correctMultiplier : 0;
    if (inequalityType == BelowAnswerType) {
        return multiplier - 1;
    }
    if (inequalityType == AboveAnswerType) {
        return std::max(skillType.maxNum1, multiplier + 1);
    }
    return skillType.maxNum1;
}

} // namespace quorvane
