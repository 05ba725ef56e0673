#pragma once
// "Multiples Of" boards: the play's answer is a base number n from minNum1
// to maxNum1; a correct candy shows a multiple of n, a wrong one a product
// that no wanted base divides. A base, or a maxNum1, of 0 or less makes no
// equation (logged). Serves SkillTypeMultiple with result subtype 1.
#include "equations/generators/BaseEquationGenerator.h"

namespace quorvane {

class EqualityMultipleEquationGenerator : public BaseEquationGenerator {
public:
    static constexpr const char* EquationFormat = "%d";
    static constexpr int MaxJudgedDraws = 9;

    SkillTypeKind getSkillTypeClass() const override { return SkillTypeKind::Multiple; }
    std::vector<int> getResultSubTypes() const override { return {1}; }
    // A base from minNum1 to maxNum1 other than the reference and 0.
    std::optional<int> nextAnswer(const SkillTypeValues& skillType, std::optional<int> reference) override;
    // k x n with k from minAnswer / n (at least 1) to maxAnswer / maxNum1.
    std::shared_ptr<Equation> makeCorrectEquation(const SkillTypeValues& skillType, int index,
                                                  const std::vector<int>& chosenAnswers) override;
    // a x b, neither equal to n, that is not a multiple of any wanted base.
    std::shared_ptr<Equation> makeWrongEquation(const SkillTypeValues& skillType, int index,
                                                const std::vector<int>& chosenAnswers,
                                                const std::vector<int>& allAnswers) override;
    bool isRightAnswer(int value, const std::vector<int>& chosenAnswers) const override;

private:
    std::optional<int> pickBase(const SkillTypeValues& skillType, const std::vector<int>& chosenAnswers);
};

} // namespace quorvane
