/*
 * Builds the boards whose wanted answers are bases. nextAnswer draws a base, and each correct or
 * wrong candy first picks one of the chosen bases through pickBase. A correct candy is a drawn
 * multiplier times that base. A wrong candy is a product of two draws that no chosen base divides,
 * tried up to MaxJudgedDraws times. isRightAnswer uses the same divisibility test that wrong
 * candies are screened against, so the two agree. Every random choice goes through draws().
 */
#include "equations/generators/EqualityMultipleEquationGenerator.h"

#include <algorithm>

#include "equations/Equation.h"
#include "equations/generators/DivisorCheck.h"

namespace quorvane {

namespace {

constexpr const char* BaseField = "multiples base";
constexpr const char* MaxNum1Field = "maxNum1";
// Kept out of every base draw; isMultipleOfAny skips bases of 0 or less, so such a base would
// divide nothing.
constexpr int NoBase = 0;

// True when some positive base divides value. An empty list gives false, 0 counts as a multiple of
// every positive base, and the base > 0 test keeps % away from a zero divisor.
bool isMultipleOfAny(int value, const std::vector<int>& bases)
{
    return std::any_of(bases.begin(), bases.end(), [&](int base) { return base > 0 && value % base == 0; });
}

} // namespace

std::optional<int> EqualityMultipleEquationGenerator::nextAnswer(const SkillTypeValues& skillType,
                                                                 std::optional<int> reference)
{
    if (!DivisorCheck::isUsable(skillType.maxNum1, MaxNum1Field, skillType.entityId)) {
        return std::nullopt;
    }
    // Both 0 and the reference are kept out of the draw, so a new base differs from the last one
    // whenever the range allows.
    std::vector<int> excluded{NoBase};
    if (reference) {
        excluded.push_back(*reference);
    }
    if (const auto base = draws().betweenExcluding(skillType.minNum1, skillType.maxNum1, excluded)) {
        return base;
    }
    // Only the reference is left: asking it again keeps the play possible.
    const int lowest = EquationDraws::lowerBound(skillType.minNum1, skillType.maxNum1);
    const int highest = EquationDraws::upperBound(skillType.minNum1, skillType.maxNum1);
    // Example: minNum1 3, maxNum1 3, reference 3. The range 3..3 is fully excluded, so the draw
    // above gives none and this fallback returns 3.
    if (reference && *reference > NoBase && *reference >= lowest && *reference <= highest) {
        return reference;
    }
    return std::nullopt;
}

std::optional<int> EqualityMultipleEquationGenerator::pickBase(const SkillTypeValues& skillType,
                                                               const std::vector<int>& chosenAnswers)
{
    if (!DivisorCheck::isUsable(skillType.maxNum1, MaxNum1Field, skillType.entityId)) {
        return std::nullopt;
    }
    // pick gives none for an empty chosenAnswers. The base check matters because the callers
    // divide minAnswer or minWrongAnswer by the returned base.
    const auto base = draws().pick(chosenAnswers);
    if (!base || !DivisorCheck::isUsable(*base, BaseField, skillType.entityId)) {
        return std::nullopt;
    }
    return base;
}

std::shared_ptr<Equation> EqualityMultipleEquationGenerator::makeCorrectEquation(const SkillTypeValues& skillType, int,
                                                                                 const std::vector<int>& chosenAnswers)
{
    const auto base = pickBase(skillType, chosenAnswers);
    if (!base) {
        return nullptr;
    }
    // Example: minAnswer 10, base 4, maxAnswer 50, maxNum1 10 gives quotient 2, so the multiplier
    // is drawn from 2 to 5; a 3 gives 12. With minAnswer 3 the quotient is 0 and lower becomes 1,
    // so the multiplier is not 0.
    const int quotient = skillType.minAnswer / *base;
    const int lower = quotient == 0 ? 1 : quotient;
    // The upper bound divides by maxNum1, which pickBase has checked, not by the base.
    const int upper = skillType.maxAnswer / skillType.maxNum1;
    const auto number = product(draws().between(lower, upper), *base);
    if (!number) {
        return nullptr;
    }
    return createEquation(skillType, *base, *number, *number, Equation::NoNumber, EquationFormat,
                          Equation::MultipleOperator, false, true);
}

std::shared_ptr<Equation> EqualityMultipleEquationGenerator::makeWrongEquation(const SkillTypeValues& skillType, int,
                                                                               const std::vector<int>& chosenAnswers,
                                                                               const std::vector<int>&)
{
    const auto base = pickBase(skillType, chosenAnswers);
    if (!base) {
        return nullptr;
    }
    const int quotient = skillType.minWrongAnswer / *base;
    const int lower = quotient == 0 ? 1 : quotient;
    const int upper = skillType.maxWrongAnswer / skillType.maxNum1;
    // Each pass draws anew. A range holding only the base ends the search at once, while a product
    // that a chosen base divides, or that product rejects, only costs a pass.
    for (int drawn = 0; drawn < MaxJudgedDraws; ++drawn) {
        const auto first = draws().betweenExcluding(lower, upper, {*base});
        if (!first) {
            return nullptr;
        }
        const auto second = draws().betweenExcluding(skillType.minNum1, skillType.maxNum1, {*base});
        if (!second) {
            return nullptr;
        }
        const auto number = product(*first, *second);
        // Example: with chosen {3, 4}, 2 x 6 = 12 is skipped and 5 x 7 = 35 becomes the wrong
        // candy.
        if (!number || isMultipleOfAny(*number, chosenAnswers)) {
            continue;
        }
        return createEquation(skillType, *base, *number, *number, Equation::NoNumber, EquationFormat,
                              Equation::MultipleOperator, false, false);
    }
    return nullptr;
}

bool EqualityMultipleEquationGenerator::isRightAnswer(int value, const std::vector<int>& chosenAnswers) const
{
    return isMultipleOfAny(value, chosenAnswers);
}

} // namespace quorvane
