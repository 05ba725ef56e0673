#pragma once
// Subtractions of a multiple of num2MultipleOf (m), at least minMultiplier
// times m, with a first operand of at most maxNum1: 57-10 for the answer 47
// with m = 10. A skill type with m of 0 or less gets no equations (logged).
// Base of the four leaves; stateless.
#include "equations/generators/BaseComparisonEquationGenerator.h"

namespace quorvane {

class BaseSubtractionByMultipleOfEquationGenerator : public BaseComparisonEquationGenerator {
public:
    static constexpr const char* EquationFormat = "%d-%d";

    using BaseComparisonEquationGenerator::BaseComparisonEquationGenerator;

    SkillTypeKind getSkillTypeClass() const override { return SkillTypeKind::SubtractionByMultipleOf; }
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
