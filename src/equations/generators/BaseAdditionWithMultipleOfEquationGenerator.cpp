/*
 * Makes additions whose second operand is a multiple of num2MultipleOf. Each step first checks the
 * multiple with DivisorCheck::isUsable and gives no answer or a null equation when it is refused.
 * The equality form splits a chosen answer, and the inequality form splits a value from
 * drawInequalityValue. In both, the second operand is a drawn multiplier times the multiple, and
 * the first operand is the rest.
 */
#include "equations/generators/BaseAdditionWithMultipleOfEquationGenerator.h"

#include "equations/Equation.h"
#include "equations/generators/DivisorCheck.h"

namespace quorvane {

namespace {
constexpr const char* MultipleField = "num2MultipleOf";
} // namespace

std::optional<int> BaseAdditionWithMultipleOfEquationGenerator::nextAnswer(const SkillTypeValues& skillType,
                                                                           std::optional<int> reference)
{
    // No answer is drawn for a skill type whose multiple isUsable refuses, so no equations follow
    // from it.
    if (!DivisorCheck::isUsable(skillType.num2MultipleOf, MultipleField, skillType.entityId)) {
        return std::nullopt;
    }
    return drawAnswerOtherThan(skillType.minAnswer, skillType.maxAnswer, reference);
}

std::shared_ptr<Equation> BaseAdditionWithMultipleOfEquationGenerator::generateEqualityEquationFor(
    const SkillTypeValues& skillType, const std::vector<int>& chosenAnswers, bool isCorrect)
{
    const int multiple = skillType.num2MultipleOf;
    if (!DivisorCheck::isUsable(multiple, MultipleField, skillType.entityId)) {
        return nullptr;
    }
    const auto answer = draws().pick(chosenAnswers);
    if (!answer) {
        return nullptr;
    }
    // Example: answer 47 with multiple 10 gives 4. Drawing multiplier 1 yields second 10 and first
    // 37, which is shown as "37+10".
    const int largestMultiplier = *answer / multiple;
    // An answer below minMultiplier times the multiple has no valid split, so no equation is made.
    if (largestMultiplier < skillType.minMultiplier) {
        return nullptr;
    }
    for (int attempt = 0; attempt < MaxOperandAttempts; ++attempt) {
        const int second = draws().between(skillType.minMultiplier, largestMultiplier) * multiple;
        // A second of 0 or less, possible when minMultiplier is 0 or less, is redrawn up to
        // MaxOperandAttempts times.
        if (second < 1 || *answer - second < 0) {
            continue;
        }
        return createEquation(skillType, *answer, *answer, *answer - second, second, EquationFormat,
                              Equation::AdditionOperator, false, isCorrect);
    }
    return nullptr;
}

std::shared_ptr<Equation> BaseAdditionWithMultipleOfEquationGenerator::generateInEqualityEquationFor(
    const SkillTypeValues& skillType, const std::vector<int>& chosenAnswers, const std::vector<int>& allAnswers,
    bool isCorrect, int inequalityType)
{
    const int multiple = skillType.num2MultipleOf;
    if (!DivisorCheck::isUsable(multiple, MultipleField, skillType.entityId)) {
        return nullptr;
    }
    const auto drawn = drawInequalityValue(skillType, chosenAnswers, allAnswers, isCorrect, inequalityType);
    if (!drawn) {
        return nullptr;
    }
    const int largestMultiplier = drawn->value / multiple;
    if (largestMultiplier < skillType.minMultiplier) {
        return nullptr;
    }
    // This form draws only once: it has no retry loop and no check on second, unlike the equality
    // form.
    const int second = draws().between(skillType.minMultiplier, largestMultiplier) * multiple;
    return createEquation(skillType, drawn->answer, drawn->value, drawn->value - second, second, EquationFormat,
                          Equation::AdditionOperator, false, isCorrect);
}

} // namespace quorvane
