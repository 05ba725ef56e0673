#pragma once
// "Select All Primes" and "Select All Composite" boards: a candy shows one
// number, a prime drawn from minAnswer to maxAnswer or a composite drawn
// from minWrongAnswer to maxWrongAnswer; the play's answer is always -1 (no
// number). 0 and 1 are neither prime nor composite and never shown. Base of
// the two prime leaves, which decide which of the two is correct; stateless.
#include "equations/generators/BaseEquationGenerator.h"

namespace quorvane {

class BasePrimeEquationGenerator : public BaseEquationGenerator {
public:
    enum class Leaf { Equality, InEquality };

    static constexpr const char* EquationFormat = "%d";
    static constexpr int NoAnswer = -1;
    static constexpr int MaxJudgedDraws = 9;

    explicit BasePrimeEquationGenerator(Leaf leaf);

    Leaf leaf() const { return leafKind; }
    SkillTypeKind getSkillTypeClass() const override { return SkillTypeKind::Prime; }
    std::vector<int> getResultSubTypes() const override;
    // Always -1.
    std::optional<int> nextAnswer(const SkillTypeValues& skillType, std::optional<int> reference) override;
    std::shared_ptr<Equation> makeCorrectEquation(const SkillTypeValues& skillType, int index,
                                                  const std::vector<int>& chosenAnswers) override;
    std::shared_ptr<Equation> makeWrongEquation(const SkillTypeValues& skillType, int index,
                                                const std::vector<int>& chosenAnswers,
                                                const std::vector<int>& allAnswers) override;
    bool isRightAnswer(int value, const std::vector<int>& chosenAnswers) const override;

    // A prime from minAnswer to maxAnswer, or null after MaxJudgedDraws.
    std::shared_ptr<Equation> generateEqualityEquationFor(const SkillTypeValues& skillType,
                                                          const std::vector<int>& chosenAnswers, bool isCorrect);
    // A composite from minWrongAnswer to maxWrongAnswer, or null.
    std::shared_ptr<Equation> generateInEqualityEquationFor(const SkillTypeValues& skillType,
                                                            const std::vector<int>& chosenAnswers, bool isCorrect);

    static std::vector<int> getFactorsOf(int number);
    // Exactly two factors: 1 and itself.
    static bool isPrime(int number);
    // Three factors or more.
    static bool isComposite(int number);

private:
    template <class Accept>
    std::shared_ptr<Equation> drawNumber(const SkillTypeValues& skillType, const std::vector<int>& chosenAnswers,
                                         int first, int other, bool isCorrect, Accept accept);

    Leaf leafKind;
};

} // namespace quorvane
