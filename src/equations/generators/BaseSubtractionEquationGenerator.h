#pragma once
// Subtractions for subtraction skill types: a difference equal to a wanted
// answer, or one in an inequality window, with a first operand of at most
// maxNum1; differences that borrow only when the skill type allows it. The
// operands keep their order. Base of the four subtraction leaves; stateless.
#include "equations/generators/BaseComparisonEquationGenerator.h"

namespace quorvane {

class BaseSubtractionEquationGenerator : public BaseComparisonEquationGenerator {
public:
    static constexpr const char* EquationFormat = "%d-%d";

    using BaseComparisonEquationGenerator::BaseComparisonEquationGenerator;

    SkillTypeKind getSkillTypeClass() const override { return SkillTypeKind::Subtraction; }
    // A draw from minAnswer to maxAnswer other than the reference.
    std::optional<int> nextAnswer(const SkillTypeValues& skillType, std::optional<int> reference) override;
    // num1 from d + 1 to maxNum1; none at once when d is not below maxNum1.
    std::shared_ptr<Equation> generateEqualityEquationFor(const SkillTypeValues& skillType,
                                                          const std::vector<int>& chosenAnswers,
                                                          bool isCorrect) override;
    // num1 from v + 1 to maxNum1; the value draws and operand attempts share
    // one budget of MaxOperandAttempts.
    std::shared_ptr<Equation> generateInEqualityEquationFor(const SkillTypeValues& skillType,
                                                            const std::vector<int>& chosenAnswers,
                                                            const std::vector<int>& allAnswers, bool isCorrect,
                                                            int inequalityType) override;

    // Whether num1 - num2 borrows in any column (num1 >= num2).
    static bool hasBorrowOver(int num1, int num2);

private:
    bool refusesBorrow(const SkillTypeValues& skillType, int num1, int num2) const;
};

} // namespace quorvane
