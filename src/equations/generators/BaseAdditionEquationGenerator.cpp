/*
 * Makes addition equations. The equality form picks one chosen answer and splits it into num1 +
 * num2. The inequality form splits a value taken from drawInequalityValue. Both retry the split up
 * to MaxOperandAttempts times and return null when every attempt fails. hasCarryOver checks the
 * base-10 columns, and refusesCarry rejects a split that carries only when the skill type's
 * isWithCarry is off.
 */
#include "equations/generators/BaseAdditionEquationGenerator.h"

#include <algorithm>

#include "equations/Equation.h"

namespace quorvane {

namespace {
constexpr int Base = 10;
constexpr int LargestDigit = 9;
} // namespace

std::optional<int> BaseAdditionEquationGenerator::nextAnswer(const SkillTypeValues& skillType,
                                                             std::optional<int> reference)
{
    return drawAnswerOtherThan(skillType.minAnswer, skillType.maxAnswer, reference);
}

std::shared_ptr<Equation>
BaseAdditionEquationGenerator::generateEqualityEquationFor(const SkillTypeValues& skillType,
                                                           const std::vector<int>& chosenAnswers, bool isCorrect)
{
    const auto answer = draws().pick(chosenAnswers);
    if (!answer) {
        return nullptr;
    }
    for (int attempt = 0; attempt < MaxOperandAttempts; ++attempt) {
        // Example: answer 12, num1 7 gives num2 5. Since 7+5 carries, the split is refused unless
        // isWithCarry is set, and another num1 is drawn.
        const int num1 = draws().between(skillType.minNum1, *answer - 1);
        const int num2 = *answer - num1;
        if (num2 < 1 || refusesCarry(skillType, num1, num2)) {
            continue;
        }
        // The chosen answer is passed both as the answer and as the equation's value, because an
        // equality equation equals it.
        return createEquation(skillType, *answer, *answer, num1, num2, EquationFormat, Equation::AdditionOperator, true,
                              isCorrect);
    }
    return nullptr;
}

std::shared_ptr<Equation> BaseAdditionEquationGenerator::generateInEqualityEquationFor(
    const SkillTypeValues& skillType, const std::vector<int>& chosenAnswers, const std::vector<int>& allAnswers,
    bool isCorrect, int inequalityType)
{
    const auto drawn = drawInequalityValue(skillType, chosenAnswers, allAnswers, isCorrect, inequalityType);
    if (!drawn) {
        return nullptr;
    }
    for (int attempt = 0; attempt < MaxOperandAttempts; ++attempt) {
        // This form starts num1 at 1, not minNum1, so only the inequality window limits the sum.
        const int num1 = draws().between(1, drawn->value - 1);
        const int num2 = drawn->value - num1;
        if (refusesCarry(skillType, num1, num2)) {
            continue;
        }
        // drawn->answer is the chosen answer the window was built around; drawn->value is the sum
        // actually shown.
        return createEquation(skillType, drawn->answer, drawn->value, num1, num2, EquationFormat,
                              Equation::AdditionOperator, true, isCorrect);
    }
    return nullptr;
}

bool BaseAdditionEquationGenerator::hasCarryOver(int first, int second)
{
    int big = std::max(first, second);
    int small = std::min(first, second);
    // Looping while the larger number has digits covers every column. For 47+38 the units give 7+8
    // = 15 > 9, so it carries. For 42+35 the units give 7 and the tens give 7, so it does not.
    while (big > 0) {
        if (big % Base + small % Base > LargestDigit) {
            return true;
        }
        big /= Base;
        small /= Base;
    }
    return false;
}

bool BaseAdditionEquationGenerator::refusesCarry(const SkillTypeValues& skillType, int num1, int num2) const
{
    // A skill type that allows carrying never refuses a split.
    return !skillType.isWithCarry && hasCarryOver(num1, num2);
}

} // namespace quorvane
