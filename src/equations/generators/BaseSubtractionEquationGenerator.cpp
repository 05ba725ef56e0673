/*
 * Builds subtraction equations by drawing the minuend above a target value and taking the
 * subtrahend as the difference. It retries while a draw borrows in a skill type that forbids
 * borrowing. The equality method targets a picked answer. The inequality method targets a value
 * from drawInequalityValue and counts that helper's draws as attempts already spent.
 */
#include "equations/generators/BaseSubtractionEquationGenerator.h"

#include "equations/Equation.h"

namespace quorvane {

namespace {
constexpr int SubtractionBase = 10;
} // namespace

std::optional<int> BaseSubtractionEquationGenerator::nextAnswer(const SkillTypeValues& skillType,
                                                                std::optional<int> reference)
{
    return drawAnswerOtherThan(skillType.minAnswer, skillType.maxAnswer, reference);
}

std::shared_ptr<Equation>
BaseSubtractionEquationGenerator::generateEqualityEquationFor(const SkillTypeValues& skillType,
                                                              const std::vector<int>& chosenAnswers, bool isCorrect)
{
    const auto answer = draws().pick(chosenAnswers);
    if (!answer || *answer >= skillType.maxNum1) {
        return nullptr;
    }
    for (int attempt = 0; attempt < MaxOperandAttempts; ++attempt) {
        // num1 lies above the answer, so num2 = num1 - answer is at least 1 and the difference
        // equals the answer exactly.
        const int num1 = draws().between(*answer + 1, skillType.maxNum1);
        const int num2 = num1 - *answer;
        if (refusesBorrow(skillType, num1, num2)) {
            continue;
        }
        return createEquation(skillType, *answer, *answer, num1, num2, EquationFormat, Equation::SubtractionOperator,
                              false, isCorrect);
    }
    return nullptr;
}

std::shared_ptr<Equation> BaseSubtractionEquationGenerator::generateInEqualityEquationFor(
    const SkillTypeValues& skillType, const std::vector<int>& chosenAnswers, const std::vector<int>& allAnswers,
    bool isCorrect, int inequalityType)
{
    const auto drawn = drawInequalityValue(skillType, chosenAnswers, allAnswers, isCorrect, inequalityType);
    if (!drawn) {
        return nullptr;
    }
    for (int attempt = drawn->draws; attempt < MaxOperandAttempts; ++attempt) {
        const int num1 = draws().between(drawn->value + 1, skillType.maxNum1);
        const int num2 = num1 - drawn->value;
        if (num2 < 0 || refusesBorrow(skillType, num1, num2)) {
            continue;
        }
        return createEquation(skillType, drawn->answer, drawn->value, num1, num2, EquationFormat,
                              Equation::SubtractionOperator, false, isCorrect);
    }
    return nullptr;
}

bool BaseSubtractionEquationGenerator::hasBorrowOver(int num1, int num2)
{
    // Compares base-10 columns from the units up. 52-17 borrows since 2 < 7, while 57-12 does not
    // (7 >= 2, then 5 >= 1). The loop stops once num1 runs out of digits.
    while (num1 > 0) {
        if (num1 % SubtractionBase < num2 % SubtractionBase) {
            return true;
        }
        num1 /= SubtractionBase;
        num2 /= SubtractionBase;
    }
    return false;
}

bool BaseSubtractionEquationGenerator::refusesBorrow(const SkillTypeValues& skillType, int num1, int num2) const
{
    // Borrowing is refused only when the skill type disallows it; otherwise every operand pair
    // passes.
    return !skillType.isWithBorrow && hasBorrowOver(num1, num2);
}

} // namespace quorvane
