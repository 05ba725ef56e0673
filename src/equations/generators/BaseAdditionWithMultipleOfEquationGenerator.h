#pragma once
// Additions whose second operand is a multiple of num2MultipleOf (m), at
// least minMultiplier times m: 37+10 for the answer 47 with m = 10. The
// multiple always stays second. A skill type with m of 0 or less gets no
// equations (logged). Base of the four leaves; stateless.
#include "equations/generators/BaseComparisonEquationGenerator.h"

namespace quorvane {

class BaseAdditionWithMultipleOfEquationGenerator : public BaseComparisonEquationGenerator {
public:
    static constexpr const char* EquationFormat = "%d+%d";

    using BaseComparisonEquationGenerator::BaseComparisonEquationGenerator;

    SkillTypeKind getSkillTypeClass() const override { return SkillTypeKind::AdditionWithMultipleOf; }
    std::optional<int> nextAnswer(const SkillTypeValues& skillType, std::optional<int> reference) override;
    std::shared_ptr<Equation> generateEqualityEquationFor(const SkillTypeValues& skillType,
                                                          const std::vector<int>& chosenAnswers,
                                                          bool isCorrect) override;
    std::shared_ptr<Equation> generateInEqualityEquationFor(const SkillTypeValues& skillType,
                                                            const std::vector<int>& chosenAnswers,
                                                            const std::vector<int>& allAnswers, bool isCorrect,
                                                            int inequalityType) override;
};

} // namespace quorvane
