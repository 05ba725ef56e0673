#pragma once
// Division equations for division skill types: (d x c) / c for an equality,
// with c the correctDivisor; for an inequality a quotient of the window
// times a divisor of the wrong-answer range, over that divisor. Every
// division is exact and no divisor is 0; a c of 0 or less gets no equations
// (logged). Base of the four division leaves; stateless.
#include "equations/generators/BaseComparisonEquationGenerator.h"

namespace quorvane {

class BaseDivisionEquationGenerator : public BaseComparisonEquationGenerator {
public:
    static constexpr const char* EquationFormat = "%d/%d";

    using BaseComparisonEquationGenerator::BaseComparisonEquationGenerator;

    SkillTypeKind getSkillTypeClass() const override { return SkillTypeKind::Division; }
    // A draw from minAnswer to maxAnswer other than the reference.
    std::optional<int> nextAnswer(const SkillTypeValues& skillType, std::optional<int> reference) override;
    std::shared_ptr<Equation> generateEqualityEquationFor(const SkillTypeValues& skillType,
                                                          const std::vector<int>& chosenAnswers,
                                                          bool isCorrect) override;
    // A drawn divisor of 0 is refused like an excluded quotient.
    std::shared_ptr<Equation> generateInEqualityEquationFor(const SkillTypeValues& skillType,
                                                            const std::vector<int>& chosenAnswers,
                                                            const std::vector<int>& allAnswers, bool isCorrect,
                                                            int inequalityType) override;
    // The window bounds the quotient: d - 1 down to minNum1 for type 5,
    // d + 1 up to maxNum1 for type 6, minNum1 to maxNum1 otherwise.
    int getMinNum1(const SkillTypeValues& skillType, int inequalityType, int chosenAnswer) const override;
    int getMaxNum1(const SkillTypeValues& skillType, int inequalityType, int chosenAnswer) const override;
};

} // namespace quorvane
