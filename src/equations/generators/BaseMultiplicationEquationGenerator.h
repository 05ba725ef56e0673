#pragma once
// Times-table equations for multiplication skill types: the table number c
// (correctMultiplier) times a multiplier for an equality, a factor of the
// wrong-answer range times a multiplier of the window for an inequality.
// Every answer is a multiple of c; a c of 0 or less gets no equations
// (logged). Base of the four multiplication leaves; stateless.
#include "equations/generators/BaseComparisonEquationGenerator.h"

namespace quorvane {

class BaseMultiplicationEquationGenerator : public BaseComparisonEquationGenerator {
public:
    static constexpr const char* EquationFormat = "%dx%d";

    using BaseComparisonEquationGenerator::BaseComparisonEquationGenerator;

    SkillTypeKind getSkillTypeClass() const override { return SkillTypeKind::Multiplication; }
    // c times a multiplier from minNum1 to maxNum1 other than reference / c
    // (other than 0 without a reference).
    std::optional<int> nextAnswer(const SkillTypeValues& skillType, std::optional<int> reference) override;
    // c x (d / c); none when d is not a multiple of c.
    std::shared_ptr<Equation> generateEqualityEquationFor(const SkillTypeValues& skillType,
                                                          const std::vector<int>& chosenAnswers,
                                                          bool isCorrect) override;
    // a x b, a from the wrong-answer range, b from the window of multipliers;
    // a less-than or greater-than value must lie on its side of the answer.
    std::shared_ptr<Equation> generateInEqualityEquationFor(const SkillTypeValues& skillType,
                                                            const std::vector<int>& chosenAnswers,
                                                            const std::vector<int>& allAnswers, bool isCorrect,
                                                            int inequalityType) override;
    // The window bounds the multiplier q = d / c: q - 1 down to minNum1 for
    // type 5, q + 1 up to maxNum1 for type 6, minNum1 to maxNum1 otherwise.
    int getMinNum1(const SkillTypeValues& skillType, int inequalityType, int chosenAnswer) const override;
    int getMaxNum1(const SkillTypeValues& skillType, int inequalityType, int chosenAnswer) const override;
};

} // namespace quorvane
