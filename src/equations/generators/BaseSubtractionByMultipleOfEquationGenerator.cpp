/*
 * Builds subtractions whose subtrahend is a multiple of num2MultipleOf, after DivisorCheck rejects
 * a multiple of 0 or less. The equality method starts from a picked answer, and the inequality
 * method from a value given by drawInequalityValue. Both then add a subtrahend that keeps the
 * minuend at or below maxNum1.
 */
#include "equations/generators/BaseSubtractionByMultipleOfEquationGenerator.h"

#include "equations/Equation.h"
#include "equations/generators/DivisorCheck.h"

namespace quorvane {

namespace {
constexpr const char* SubtrahendMultipleField = "num2MultipleOf";
} // namespace

std::optional<int> BaseSubtractionByMultipleOfEquationGenerator::nextAnswer(const SkillTypeValues& skillType,
                                                                            std::optional<int> reference)
{
    if (!DivisorCheck::isUsable(skillType.num2MultipleOf, SubtrahendMultipleField, skillType.entityId)) {
        return std::nullopt;
    }
    return drawAnswerOtherThan(skillType.minAnswer, skillType.maxAnswer, reference);
}

std::shared_ptr<Equation> BaseSubtractionByMultipleOfEquationGenerator::generateEqualityEquationFor(
    const SkillTypeValues& skillType, const std::vector<int>& chosenAnswers, bool isCorrect)
{
    const int multiple = skillType.num2MultipleOf;
    if (!DivisorCheck::isUsable(multiple, SubtrahendMultipleField, skillType.entityId)) {
        return nullptr;
    }
    const auto answer = draws().pick(chosenAnswers);
    // An answer at or above maxNum1 leaves no room for a positive subtrahend.
    if (!answer || *answer >= skillType.maxNum1) {
        return nullptr;
    }
    // The subtrahend can be at most maxNum1 minus the answer, counted in whole multiples. With
    // maxNum1 60, answer 47 and m 10 this gives 1, so with minMultiplier 1 the subtrahend is 10
    // and the equation is 57-10.
    const int largestMultiplier = (skillType.maxNum1 - *answer) / multiple;
    if (largestMultiplier < skillType.minMultiplier) {
        return nullptr;
    }
    const int second = draws().between(skillType.minMultiplier, largestMultiplier) * multiple;
    return createEquation(skillType, *answer, *answer, *answer + second, second, EquationFormat,
                          Equation::SubtractionOperator, false, isCorrect);
}

std::shared_ptr<Equation> BaseSubtractionByMultipleOfEquationGenerator::generateInEqualityEquationFor(
    const SkillTypeValues& skillType, const std::vector<int>& chosenAnswers, const std::vector<int>& allAnswers,
    bool isCorrect, int inequalityType)
{
    const int multiple = skillType.num2MultipleOf;
    if (!DivisorCheck::isUsable(multiple, SubtrahendMultipleField, skillType.entityId)) {
        return nullptr;
    }
    const auto drawn = drawInequalityValue(skillType, chosenAnswers, allAnswers, isCorrect, inequalityType);
    if (!drawn) {
        return nullptr;
    }
    // Same bound as for equalities, measured from the drawn value; null when not even
    // minMultiplier multiples fit.
    const int largestMultiplier = (skillType.maxNum1 - drawn->value) / multiple;
    if (largestMultiplier < skillType.minMultiplier) {
        return nullptr;
    }
    const int second = draws().between(skillType.minMultiplier, largestMultiplier) * multiple;
    return createEquation(skillType, drawn->answer, drawn->value, drawn->value + second, second, EquationFormat,
                          Equation::SubtractionOperator, false, isCorrect);
}

} // namespace quorvane
