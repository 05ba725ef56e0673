/*
 * Checks the multiplication and division generators for equal, not-equal, less-than and
 * greater-than boards with scripted draws. tableOf3 and divisionBy4 build the values. The case
 * tables go through runGeneratorCase, while the other tests call the multiplier windows and
 * nextAnswer directly. A table number or divisor of 0 makes nothing without a draw, and a product
 * or quotient on the wrong side of the answer is drawn again.
 */
#include <gtest/gtest.h>

#include "GeneratorCase.h"
#include "equations/generators/EqualityDivisionEquationGenerator.h"
#include "equations/generators/EqualityMultiplicationEquationGenerator.h"
#include "equations/generators/GreaterThanMultiplicationEquationGenerator.h"
#include "equations/generators/InEqualityDivisionEquationGenerator.h"
#include "equations/generators/LessThanDivisionEquationGenerator.h"
#include "equations/generators/LessThanMultiplicationEquationGenerator.h"

namespace quorvane {
namespace {

// The table of 3, multipliers 1 to 10.
SkillTypeValues tableOf3(int minWrongAnswer = 3, int maxWrongAnswer = 3)
{
    SkillTypeValues values;
    values.kind = SkillTypeKind::Multiplication;
    values.minNum1 = 1;
    values.maxNum1 = 10;
    values.minAnswer = 3;
    values.maxAnswer = 30;
    values.minWrongAnswer = minWrongAnswer;
    values.maxWrongAnswer = maxWrongAnswer;
    // Every answer is 3 times a multiplier, so 12 is 3 × 4 and 13 is off the table.
    values.correctMultiplier = 3;
    return values;
}

// Division by 4, quotients 1 to 10.
SkillTypeValues divisionBy4(int minWrongAnswer = 2, int maxWrongAnswer = 5)
{
    SkillTypeValues values;
    values.kind = SkillTypeKind::Division;
    values.minNum1 = 1;
    values.maxNum1 = 10;
    values.minAnswer = 1;
    values.maxAnswer = 10;
    values.minWrongAnswer = minWrongAnswer;
    values.maxWrongAnswer = maxWrongAnswer;
    // Quotients are the answers, and each dividend is the quotient times 4, so 7 gives 28 / 4.
    values.correctDivisor = 4;
    return values;
}

TEST(MultiplicationGeneratorTest, ScriptedDraws)
{
    const auto equality = std::make_shared<EqualityMultiplicationEquationGenerator>();
    const auto lessThan = std::make_shared<LessThanMultiplicationEquationGenerator>();
    const auto greaterThan = std::make_shared<GreaterThanMultiplicationEquationGenerator>();
    auto noTable = tableOf3();
    noTable.correctMultiplier = 0;

    // Traces for 12 (multiplier 4): greater-than takes 3 × 6 = 18 and less-than 3 × 2 = 6; with
    // factors 1 to 10 the less-than pair 9 × 3 = 27 lies above 12 and is refused before 2 × 3 = 6.
    const std::vector<GeneratorCase> cases{
        // Draws: the answer's index, then the factor and the multiplier of
        // each judged pair, then the order draw.
        {"the table number times the multiplier",
         equality,
         tableOf3(),
         true,
         {12},
         {},
         {0, 1},
         {{"3x4", 3, 4, 12, 12, true}}},
        {"an answer off the table has none", equality, tableOf3(), true, {13}, {}, {0}, {}},
        {"greater-than multipliers start above the answer's",
         greaterThan,
         tableOf3(),
         true,
         {12},
         {},
         {0, 3, 6, 1},
         {{"3x6", 3, 6, 18, 12, true}}},
        {"less-than multipliers stop below the answer's",
         lessThan,
         tableOf3(),
         true,
         {12},
         {},
         {0, 3, 2, 1},
         {{"3x2", 3, 2, 6, 12, true}}},
        // A wide factor range can put a product on the wrong side of the
        // answer: such a candy is drawn again rather than marked right.
        {"a less-than product above the answer is drawn again",
         lessThan,
         tableOf3(1, 10),
         true,
         {12},
         {},
         {0, 9, 3, 2, 3, 1},
         {{"2x3", 2, 3, 6, 12, true}}},
        {"a greater-than wrong product above the answer is drawn again",
         greaterThan,
         tableOf3(1, 10),
         false,
         {12},
         {12},
         {7, 0, 5, 3, 1, 2, 1},
         {{"1x2", 1, 2, 2, 12, false}}},
        {"a table of 0 makes nothing", equality, noTable, true, {12}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        runGeneratorCase(c);
    }
}

TEST(MultiplicationGeneratorTest, WindowsBoundTheMultiplier)
{
    LessThanMultiplicationEquationGenerator generator;
    const auto values = tableOf3();
    // For 12, multiplier 4 of 3, a second argument of 6 gives the window 5 to 10 and 5 gives 1 to
    // 3. For 30, multiplier 10, the first becomes 11 to 11, past maxNum1 10, so no multiplier
    // fits. A second argument of 1 gives the whole range 1 to 10.
    EXPECT_EQ(generator.getMinNum1(values, 6, 12), 5);
    EXPECT_EQ(generator.getMaxNum1(values, 6, 12), 10);
    EXPECT_EQ(generator.getMinNum1(values, 5, 12), 1);
    EXPECT_EQ(generator.getMaxNum1(values, 5, 12), 3);
    EXPECT_EQ(generator.getMinNum1(values, 6, 30), 11);
    EXPECT_EQ(generator.getMaxNum1(values, 6, 30), 11);
    EXPECT_EQ(generator.getMinNum1(values, 1, 12), 1);
    EXPECT_EQ(generator.getMaxNum1(values, 1, 12), 10);
}

TEST(MultiplicationGeneratorTest, AnswersAreMultiplesAvoidingTheReferenceMultiplier)
{
    EqualityMultiplicationEquationGenerator generator;
    // Draws: 0 is refused without a reference, then 4 gives 12; 4 is refused again against
    // reference 12 (multiplier 4), then 7 gives 21.
    auto draws = ScriptedDraws::of({0, 4, 4, 7});
    generator.setDraws(draws);
    auto values = tableOf3();
    values.minNum1 = 0;
    // Without a reference the multiplier 0 is drawn again.
    EXPECT_EQ(generator.nextAnswer(values, std::nullopt), 12);
    EXPECT_EQ(generator.nextAnswer(values, 12), 21);
    // Only multiplier 4 is left, so the reference's own answer 12 comes back.
    values.minNum1 = values.maxNum1 = 4;
    EXPECT_EQ(generator.nextAnswer(values, 12), 12);
    // A negative table number gives no answer.
    values.correctMultiplier = -3;
    EXPECT_EQ(generator.nextAnswer(values, std::nullopt), std::nullopt);
    EXPECT_EQ(draws->remaining(), 0u);
}

TEST(DivisionGeneratorTest, ScriptedDraws)
{
    const auto equality = std::make_shared<EqualityDivisionEquationGenerator>();
    const auto inequality = std::make_shared<InEqualityDivisionEquationGenerator>();
    const auto lessThan = std::make_shared<LessThanDivisionEquationGenerator>();
    auto noDivisor = divisionBy4();
    noDivisor.correctDivisor = 0;

    // Traces for 7: 7 × 4 = 28 gives 28 / 4; one not-equal case refuses a divisor of 0 and gives 6
    // / 2 = 3; another refuses the quotient 7 itself before 10 / 2 = 5; less-than gives 18 / 3 =
    // 6, below 7.
    const std::vector<GeneratorCase> cases{
        {"answer times the divisor over the divisor",
         equality,
         divisionBy4(),
         true,
         {7},
         {},
         {0, 1},
         {{"28/4", 28, 4, 7, 7, true}}},
        {"a drawn divisor of 0 is drawn again",
         inequality,
         divisionBy4(0, 5),
         true,
         {7},
         {},
         {0, 0, 3, 2, 3, 1},
         {{"6/2", 6, 2, 3, 7, true}}},
        {"an excluded quotient is drawn again",
         inequality,
         divisionBy4(),
         true,
         {7},
         {},
         {0, 2, 7, 2, 5, 1},
         {{"10/2", 10, 2, 5, 7, true}}},
        {"less-than quotients lie below the answer",
         lessThan,
         divisionBy4(),
         true,
         {7},
         {},
         {0, 3, 6, 1},
         {{"18/3", 18, 3, 6, 7, true}}},
        {"a divisor of 0 makes nothing", equality, noDivisor, true, {7}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        runGeneratorCase(c);
    }

    auto draws = ScriptedDraws::of({0, 1});
    equality->setDraws(draws);
    const auto made = equality->correctEquationFor(divisionBy4(), 0, {7});
    ASSERT_NE(made, nullptr);
    // The description puts the ÷ sign between 28 and 4.
    EXPECT_EQ(made->description(), "28\u00F74");
    EXPECT_EQ(equality->nextAnswer(noDivisor, std::nullopt), std::nullopt);
}

} // namespace
} // namespace quorvane
