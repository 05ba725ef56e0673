/*
 * Checks the generators that add or subtract a multiple of num2MultipleOf, feeding scripted draws
 * through runGeneratorCase. multipleOf builds the shared values, and each case varies the kind,
 * the multiple, the smallest multiplier and maxNum1. The draws begin with the answer's index, and
 * a multiple of 0 or below makes nothing without any draw.
 */
#include <gtest/gtest.h>

#include "GeneratorCase.h"
#include "equations/generators/EqualityAdditionWithMultipleOfEquationGenerator.h"
#include "equations/generators/EqualitySubtractionByMultipleOfEquationGenerator.h"
#include "equations/generators/InEqualityAdditionWithMultipleOfEquationGenerator.h"
#include "equations/generators/InEqualitySubtractionByMultipleOfEquationGenerator.h"
#include "equations/generators/LessThanAdditionWithMultipleOfEquationGenerator.h"

namespace quorvane {
namespace {

// Answers 0 to 90 and wrong answers 2 to 90; maxNum1 defaults to 100.
SkillTypeValues multipleOf(SkillTypeKind kind, int multiple, int minMultiplier, int maxNum1 = 100)
{
    SkillTypeValues values;
    values.kind = kind;
    values.minAnswer = 0;
    values.maxAnswer = 90;
    values.maxNum1 = maxNum1;
    values.minWrongAnswer = 2;
    values.maxWrongAnswer = 90;
    values.num2MultipleOf = multiple;
    values.minMultiplier = minMultiplier;
    return values;
}

TEST(AdditionWithMultipleOfGeneratorTest, ScriptedDraws)
{
    const auto equality = std::make_shared<EqualityAdditionWithMultipleOfEquationGenerator>();
    const auto inequality = std::make_shared<InEqualityAdditionWithMultipleOfEquationGenerator>();
    const auto lessThan = std::make_shared<LessThanAdditionWithMultipleOfEquationGenerator>();
    const auto tens = multipleOf(SkillTypeKind::AdditionWithMultipleOf, 10, 1);
    const auto tensFromZero = multipleOf(SkillTypeKind::AdditionWithMultipleOf, 10, 0);
    const auto noMultiple = multipleOf(SkillTypeKind::AdditionWithMultipleOf, 0, 1);

    // Traces for 47: multiplier 2 gives 20 and 27 + 20, and 4 gives 7 + 40; an answer of 5 is
    // below 10, so nothing fits; equality refuses multiplier 0 twice before 3 gives 17 + 30, while
    // inequality takes 0 for 8 + 0; the less-than wrong candy 37 + 10 equals the answer 47.
    const std::vector<GeneratorCase> cases{
        // Draws: the answer's index, the multiplier, the order draw (never exchanged).
        {"a multiple of ten stays second",
         equality,
         tens,
         true,
         {47},
         {},
         {0, 2, 0},
         {{"27+20", 27, 20, 47, 47, true}}},
        {"multipliers bounded by the answer",
         equality,
         tens,
         true,
         {47},
         {},
         {0, 4, 1},
         {{"7+40", 7, 40, 47, 47, true}}},
        {"an answer below one multiple has none", equality, tens, true, {5}, {}, {0}, {}},
        {"equality redraws a multiplier of 0",
         equality,
         tensFromZero,
         true,
         {47},
         {},
         {0, 0, 0, 3, 1},
         {{"17+30", 17, 30, 47, 47, true}}},
        {"inequality accepts a second operand of 0",
         inequality,
         tensFromZero,
         true,
         {47},
         {},
         {0, 8, 0, 1},
         {{"8+0", 8, 0, 8, 47, true}}},
        {"less-than wrong candy is the answer one time in five",
         lessThan,
         tens,
         false,
         {47},
         {47},
         {10, 0, 1, 1},
         {{"37+10", 37, 10, 47, 47, false}}},
        {"a multiple of 0 makes nothing", equality, noMultiple, true, {47}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        runGeneratorCase(c);
    }

    // Multiple 0 also gives no answer.
    EXPECT_EQ(equality->nextAnswer(noMultiple, std::nullopt), std::nullopt);
}

TEST(SubtractionByMultipleOfGeneratorTest, ScriptedDraws)
{
    const auto equality = std::make_shared<EqualitySubtractionByMultipleOfEquationGenerator>();
    const auto inequality = std::make_shared<InEqualitySubtractionByMultipleOfEquationGenerator>();
    const auto upTo70 = multipleOf(SkillTypeKind::SubtractionByMultipleOf, 10, 1, 70);
    const auto upTo50 = multipleOf(SkillTypeKind::SubtractionByMultipleOf, 10, 1, 50);
    const auto noMultiple = multipleOf(SkillTypeKind::SubtractionByMultipleOf, -2, 1, 70);

    // Traces for 47: under maxNum1 70, multiplier 2 gives 67 - 20; under 50 even 47 + 10 = 57 is
    // too big, and an answer of 50 leaves no room at all; the not-equal candy 12 with multiplier 3
    // gives 42 - 30.
    const std::vector<GeneratorCase> cases{
        {"first operand stays within maxNum1",
         equality,
         upTo70,
         true,
         {47},
         {},
         {0, 2, 1},
         {{"67-20", 67, 20, 47, 47, true}}},
        {"no room below maxNum1", equality, upTo50, true, {47}, {}, {0}, {}},
        {"answer at maxNum1 fails without drawing", equality, upTo50, true, {50}, {}, {0}, {}},
        {"not-equal candy of the window",
         inequality,
         upTo70,
         true,
         {47},
         {},
         {0, 12, 3, 1},
         {{"42-30", 42, 30, 12, 47, true}}},
        {"a negative multiple makes nothing", inequality, noMultiple, true, {47}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        runGeneratorCase(c);
    }
}

} // namespace
} // namespace quorvane
