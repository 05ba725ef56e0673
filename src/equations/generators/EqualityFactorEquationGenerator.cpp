/*
 * Serves factor boards. nextAnswer draws an answer from minAnswer to maxAnswer with at least
 * minFactorsRequired factors, and scans the whole range when random draws fail.
 * makeCorrectEquation shows a factor of a picked answer, and makeWrongEquation a wrong-range
 * number dividing none of the chosen answers. isRightAnswer accepts any factor of any chosen
 * answer. getFactorsOf is static and is also used by the prime boards.
 */
#include "equations/generators/EqualityFactorEquationGenerator.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "equations/Equation.h"

namespace quorvane {

namespace {
constexpr int NotAnAnswer = -1;
} // namespace

std::vector<int> EqualityFactorEquationGenerator::getFactorsOf(int number)
{
    if (number <= 1) {
        return {number};
    }
    std::vector<int> small;
    std::vector<int> large;
    // Trial division up to the square root, with a long long product so i * i cannot overflow;
    // each divisor i pairs with number / i. For 12, small gets 1, 2, 3 and large gets 6, 4, with
    // 12 itself left for the end.
    for (int i = 1; static_cast<long long>(i) * i <= number; ++i) {
        if (number % i != 0) {
            continue;
        }
        small.push_back(i);
        const int pair = number / i;
        if (pair != i && pair != number) {
            large.push_back(pair);
        }
    }
    // Reversing large keeps the list ascending: {1, 2, 3} + {4, 6} + {12}. A square root pairs
    // with itself and is stored once, so 16 gives {1, 2, 4, 8, 16}.
    small.insert(small.end(), large.rbegin(), large.rend());
    small.push_back(number);
    return small;
}

bool EqualityFactorEquationGenerator::qualifies(const SkillTypeValues& skillType, int number)
{
    // 0 never qualifies. Numbers of 1 or less get a one-element list, so they qualify only when
    // minFactorsRequired is 1 or less.
    return number != 0 && static_cast<int>(getFactorsOf(number).size()) >= skillType.minFactorsRequired;
}

std::optional<int> EqualityFactorEquationGenerator::nextAnswer(const SkillTypeValues& skillType,
                                                               std::optional<int> reference)
{
    // -1 and the reference are never drawn, and each number that lacks factors is added so later
    // draws skip it.
    std::vector<int> excluded{NotAnAnswer};
    if (reference) {
        excluded.push_back(*reference);
    }
    for (int drawn = 0; drawn < MaxJudgedAnswerDraws; ++drawn) {
        const auto number = draws().betweenExcluding(skillType.minAnswer, skillType.maxAnswer, excluded);
        if (!number) {
            break;
        }
        if (qualifies(skillType, *number)) {
            return number;
        }
        excluded.push_back(*number);
    }
    // Reached after MaxJudgedAnswerDraws failures, or as soon as the range has no undrawn number
    // left.
    return searchRange(skillType, reference);
}

// Few numbers of the range have enough factors: pick among those directly,
// which is what further draws would converge to.
std::optional<int> EqualityFactorEquationGenerator::searchRange(const SkillTypeValues& skillType,
                                                                std::optional<int> reference)
{
    const int lowest = EquationDraws::lowerBound(skillType.minAnswer, skillType.maxAnswer);
    const int highest = EquationDraws::upperBound(skillType.minAnswer, skillType.maxAnswer);
    if (static_cast<long long>(highest) - lowest >= MaxSearchedRange) {
        spdlog::warn("SkillType {}: no answer with {} factors found from {} to {}", skillType.entityId,
                     skillType.minFactorsRequired, lowest, highest);
        return std::nullopt;
    }
    std::vector<int> candidates;
    bool referenceQualifies = false;
    // The reference is set aside rather than dropped: it is returned only when no other number of
    // the range qualifies, so a range with a single qualifying number still yields an answer.
    for (int number = lowest; number <= highest; ++number) {
        if (!qualifies(skillType, number)) {
            continue;
        }
        if (reference && number == *reference) {
            referenceQualifies = true;
        } else {
            candidates.push_back(number);
        }
    }
    if (const auto number = draws().pick(candidates)) {
        return number;
    }
    if (referenceQualifies) {
        return reference;
    }
    spdlog::warn("SkillType {}: no number from {} to {} has {} factors", skillType.entityId, lowest, highest,
                 skillType.minFactorsRequired);
    return std::nullopt;
}

std::shared_ptr<Equation> EqualityFactorEquationGenerator::makeCorrectEquation(const SkillTypeValues& skillType, int,
                                                                               const std::vector<int>& chosenAnswers)
{
    const auto answer = draws().pick(chosenAnswers);
    if (!answer) {
        return nullptr;
    }
    const auto factor = draws().pick(getFactorsOf(*answer));
    // getFactorsOf always returns at least the answer itself, so the pick has a factor to choose.
    // The factor is shown alone, with no second operand.
    return createEquation(skillType, *answer, *factor, *factor, Equation::NoNumber, EquationFormat,
                          Equation::FactorOperator, false, true);
}

std::shared_ptr<Equation> EqualityFactorEquationGenerator::makeWrongEquation(const SkillTypeValues& skillType, int,
                                                                             const std::vector<int>& chosenAnswers,
                                                                             const std::vector<int>&)
{
    const auto answer = draws().pick(chosenAnswers);
    if (!answer) {
        return nullptr;
    }
    std::vector<int> factors;
    // Factors of every chosen answer are pooled, so the drawn wrong number divides none of them.
    for (const int wanted : chosenAnswers) {
        const auto ofWanted = getFactorsOf(wanted);
        factors.insert(factors.end(), ofWanted.begin(), ofWanted.end());
    }
    const auto number = draws().betweenExcluding(skillType.minWrongAnswer, skillType.maxWrongAnswer, factors);
    if (!number) {
        return nullptr;
    }
    return createEquation(skillType, *answer, *number, *number, Equation::NoNumber, EquationFormat,
                          Equation::FactorOperator, false, false);
}

bool EqualityFactorEquationGenerator::isRightAnswer(int value, const std::vector<int>& chosenAnswers) const
{
    // A value is right when it is a factor of at least one chosen answer, the same rule
    // makeWrongEquation steers away from.
    return std::any_of(chosenAnswers.begin(), chosenAnswers.end(), [&](int answer) {
        const auto factors = getFactorsOf(answer);
        return std::find(factors.begin(), factors.end(), value) != factors.end();
    });
}

} // namespace quorvane
