/*
 * Serves prime and composite boards from one class whose leafKind decides which kind of number is
 * correct. The Equality leaf treats primes as correct and composites as wrong, the InEquality leaf
 * the reverse, and isRightAnswer judges by the same rule. Both generators go through drawNumber,
 * which picks the answer from chosenAnswers and then draws from a range until a number passes the
 * prime or composite test. Factor counting is delegated to
 * EqualityFactorEquationGenerator::getFactorsOf.
 */
#include "equations/generators/BasePrimeEquationGenerator.h"

#include "equations/Equation.h"
#include "equations/generators/EqualityFactorEquationGenerator.h"

namespace quorvane {

namespace {
constexpr std::size_t PrimeFactorCount = 2;
} // namespace

BasePrimeEquationGenerator::BasePrimeEquationGenerator(Leaf leaf) : leafKind(leaf)
{}

std::vector<int> BasePrimeEquationGenerator::getResultSubTypes() const
{
    return leafKind == Leaf::Equality ? std::vector<int>{1} : std::vector<int>{2};
}

std::optional<int> BasePrimeEquationGenerator::nextAnswer(const SkillTypeValues&, std::optional<int>)
{
    return NoAnswer;
}

std::shared_ptr<Equation> BasePrimeEquationGenerator::makeCorrectEquation(const SkillTypeValues& skillType, int,
                                                                          const std::vector<int>& chosenAnswers)
{
    if (leafKind == Leaf::Equality) {
        return generateEqualityEquationFor(skillType, chosenAnswers, true);
    }
    return generateInEqualityEquationFor(skillType, chosenAnswers, true);
}

std::shared_ptr<Equation> BasePrimeEquationGenerator::makeWrongEquation(const SkillTypeValues& skillType, int,
                                                                        const std::vector<int>& chosenAnswers,
                                                                        const std::vector<int>&)
{
    // The wrong candy is the other kind of number: a composite on an Equality board, a prime on an
    // InEquality board.
    if (leafKind == Leaf::Equality) {
        return generateInEqualityEquationFor(skillType, chosenAnswers, false);
    }
    return generateEqualityEquationFor(skillType, chosenAnswers, false);
}

bool BasePrimeEquationGenerator::isRightAnswer(int value, const std::vector<int>&) const
{
    return leafKind == Leaf::Equality ? isPrime(value) : isComposite(value);
}

std::shared_ptr<Equation> BasePrimeEquationGenerator::generateEqualityEquationFor(const SkillTypeValues& skillType,
                                                                                  const std::vector<int>& chosenAnswers,
                                                                                  bool isCorrect)
{
    return drawNumber(skillType, chosenAnswers, skillType.minAnswer, skillType.maxAnswer, isCorrect, isPrime);
}

std::shared_ptr<Equation>
BasePrimeEquationGenerator::generateInEqualityEquationFor(const SkillTypeValues& skillType,
                                                          const std::vector<int>& chosenAnswers, bool isCorrect)
{
    return drawNumber(skillType, chosenAnswers, skillType.minWrongAnswer, skillType.maxWrongAnswer, isCorrect,
                      isComposite);
}

template <class Accept>
std::shared_ptr<Equation> BasePrimeEquationGenerator::drawNumber(const SkillTypeValues& skillType,
                                                                 const std::vector<int>& chosenAnswers, int first,
                                                                 int other, bool isCorrect, Accept accept)
{
    const auto answer = draws().pick(chosenAnswers);
    if (!answer) {
        return nullptr;
    }
    // A refused number is not drawn again in the same call.
    std::vector<int> excluded{NoAnswer};
    // At most MaxJudgedDraws tries. An empty betweenExcluding result means every number of the
    // range is excluded, and the call gives up at once rather than spending the remaining tries.
    for (int drawn = 0; drawn < MaxJudgedDraws; ++drawn) {
        const auto number = draws().betweenExcluding(first, other, excluded);
        if (!number) {
            return nullptr;
        }
        if (!accept(*number)) {
            excluded.push_back(*number);
            continue;
        }
        // The drawn number is both the shown value and the first operand. The second operand is
        // Equation::NoNumber since the candy shows a single number.
        return createEquation(skillType, *answer, *number, *number, Equation::NoNumber, EquationFormat,
                              Equation::PrimeOperator, false, isCorrect);
    }
    return nullptr;
}

std::vector<int> BasePrimeEquationGenerator::getFactorsOf(int number)
{
    return EqualityFactorEquationGenerator::getFactorsOf(number);
}

bool BasePrimeEquationGenerator::isPrime(int number)
{
    // Counts the entries from getFactorsOf: 7 gives {1, 7}, two factors, so it is prime, while 9
    // gives {1, 3, 9}, so it is composite. Numbers of 1 or less fail both tests.
    return number > 1 && getFactorsOf(number).size() == PrimeFactorCount;
}

bool BasePrimeEquationGenerator::isComposite(int number)
{
    return number > 1 && getFactorsOf(number).size() > PrimeFactorCount;
}

} // namespace quorvane
