#pragma once
// "Factors Of" boards: the play's answer is a number c from minAnswer to
// maxAnswer with at least minFactorsRequired factors; a correct candy shows
// a factor of c, a wrong one a number of the wrong-answer range that divides
// no wanted answer. Serves SkillTypeFactor with result subtype 1; stateless.
#include "equations/generators/BaseEquationGenerator.h"

namespace quorvane {

class EqualityFactorEquationGenerator : public BaseEquationGenerator {
public:
    static constexpr const char* EquationFormat = "%d";
    // Answer draws made before the choice looks through the whole range.
    static constexpr int MaxJudgedAnswerDraws = 20;
    // Larger ranges are not looked through; the choice then answers none.
    static constexpr long long MaxSearchedRange = 100000;

    SkillTypeKind getSkillTypeClass() const override { return SkillTypeKind::Factor; }
    std::vector<int> getResultSubTypes() const override { return {1}; }
    // A number with enough factors other than the reference and 0.
    std::optional<int> nextAnswer(const SkillTypeValues& skillType, std::optional<int> reference) override;
    // A factor of a wanted answer (1 and the answer itself included).
    std::shared_ptr<Equation> makeCorrectEquation(const SkillTypeValues& skillType, int index,
                                                  const std::vector<int>& chosenAnswers) override;
    // A number of the wrong-answer range that is no wanted answer's factor;
    // none when the range holds only factors.
    std::shared_ptr<Equation> makeWrongEquation(const SkillTypeValues& skillType, int index,
                                                const std::vector<int>& chosenAnswers,
                                                const std::vector<int>& allAnswers) override;
    bool isRightAnswer(int value, const std::vector<int>& chosenAnswers) const override;

    // For n > 1 every i up to n / 2 that divides n, ascending, then n; for
    // n <= 1 the list holding n alone.
    static std::vector<int> getFactorsOf(int number);

private:
    static bool qualifies(const SkillTypeValues& skillType, int number);
    std::optional<int> searchRange(const SkillTypeValues& skillType, std::optional<int> reference);
};

} // namespace quorvane
