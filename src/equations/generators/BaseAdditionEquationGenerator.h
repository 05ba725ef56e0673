#pragma once
// Additions for addition skill types: a sum equal to a wanted answer, or a
// sum in an inequality window; sums that carry only when the skill type
// allows it. The factory may show the operands exchanged. Base of the four
// addition leaves; stateless.
#include "equations/generators/BaseComparisonEquationGenerator.h"

namespace quorvane {

class BaseAdditionEquationGenerator : public BaseComparisonEquationGenerator {
public:
    static constexpr const char* EquationFormat = "%d+%d";

    using BaseComparisonEquationGenerator::BaseComparisonEquationGenerator;

    SkillTypeKind getSkillTypeClass() const override { return SkillTypeKind::Addition; }
    // A draw from minAnswer to maxAnswer other than the reference.
    std::optional<int> nextAnswer(const SkillTypeValues& skillType, std::optional<int> reference) override;
    // num1 from minNum1 to d - 1, num2 = d - num1 of at least 1.
    std::shared_ptr<Equation> generateEqualityEquationFor(const SkillTypeValues& skillType,
                                                          const std::vector<int>& chosenAnswers,
                                                          bool isCorrect) override;
    // num1 from 1 to v - 1 for a value v of the window.
    std::shared_ptr<Equation> generateInEqualityEquationFor(const SkillTypeValues& skillType,
                                                            const std::vector<int>& chosenAnswers,
                                                            const std::vector<int>& allAnswers, bool isCorrect,
                                                            int inequalityType) override;

    // Whether adding the two carries in any column.
    static bool hasCarryOver(int first, int second);

private:
    bool refusesCarry(const SkillTypeValues& skillType, int num1, int num2) const;
};

} // namespace quorvane
