/*
 * Checks the addition and subtraction equation generators against scripted random draws. Each
 * GeneratorCase names a generator, its skill values, whether the candy should be correct, the
 * wanted answers, a second list of answers, the exact draws in order and the equations expected,
 * and runGeneratorCase replays it. The addition and subtraction helpers build the skill values,
 * and cases change them one field at a time. Separate tests pin hasCarryOver and hasBorrowOver
 * column by column, and show nextAnswer drawing again past a reference value.
 */
#include <gtest/gtest.h>

#include "GeneratorCase.h"
#include "equations/generators/BaseAdditionEquationGenerator.h"
#include "equations/generators/BaseSubtractionEquationGenerator.h"
#include "equations/generators/EqualityAdditionEquationGenerator.h"
#include "equations/generators/EqualitySubtractionEquationGenerator.h"
#include "equations/generators/GreaterThanAdditionEquationGenerator.h"
#include "equations/generators/InEqualityAdditionEquationGenerator.h"
#include "equations/generators/LessThanAdditionEquationGenerator.h"

namespace quorvane {
namespace {

// Addition values with answers and wrong answers from 2 to 20 and a first operand of at least 1;
// carries are refused unless withCarry is set.
SkillTypeValues addition(bool withCarry = false)
{
    SkillTypeValues values;
    values.kind = SkillTypeKind::Addition;
    values.minAnswer = 2;
    values.maxAnswer = 20;
    values.minNum1 = 1;
    values.minWrongAnswer = 2;
    values.maxWrongAnswer = 20;
    values.isWithCarry = withCarry;
    return values;
}

// Subtraction values capped at maxNum1, with wrong answers from 2 to 20; borrows are refused
// unless withBorrow is set.
SkillTypeValues subtraction(int maxNum1, bool withBorrow = false)
{
    SkillTypeValues values;
    values.kind = SkillTypeKind::Subtraction;
    values.maxNum1 = maxNum1;
    values.minWrongAnswer = 2;
    values.maxWrongAnswer = 20;
    values.isWithBorrow = withBorrow;
    return values;
}

TEST(AdditionGeneratorTest, ScriptedDraws)
{
    const auto equality = std::make_shared<EqualityAdditionEquationGenerator>();
    const auto inequality = std::make_shared<InEqualityAdditionEquationGenerator>();
    const auto lessThan = std::make_shared<LessThanAdditionEquationGenerator>();
    const auto greaterThan = std::make_shared<GreaterThanAdditionEquationGenerator>();
    // Variants the cases below use: a minimum first operand of 9 or 0, and carry allowed with
    // wrong answers capped at 5.
    auto lateFirstOperand = addition();
    lateFirstOperand.minNum1 = 9;
    auto zeroFirstOperand = addition();
    zeroFirstOperand.minNum1 = 0;
    auto narrowAbove = addition(true);
    narrowAbove.maxWrongAnswer = 5;

    // With draws {0, 3, 1}, index 0 picks 7, 3 is the first operand, the second is 7 − 3 = 4, and
    // the odd order draw keeps 3+4. Without carry, 15+5 and 12+8 are refused and 10+10 is taken.
    // For the wrong candy, 7 and 9 are in the second list, so 12 is taken; then 5+7 carries and
    // 2+10 does not.
    const std::vector<GeneratorCase> cases{
        // Draws: the answer's index, operands, then the factory's order draw.
        {"sum of the answer", equality, addition(), true, {7}, {}, {0, 3, 1}, {{"3+4", 3, 4, 7, 7, true}}},
        {"even order draw shows the operands exchanged",
         equality,
         addition(),
         true,
         {7},
         {},
         {0, 3, 0},
         {{"3+4", 4, 3, 7, 7, true}}},
        {"carries refused in any column",
         equality,
         addition(),
         true,
         {20},
         {},
         {0, 15, 12, 10, 1},
         {{"10+10", 10, 10, 20, 20, true}}},
        {"carry allowed", equality, addition(true), true, {20}, {}, {0, 15, 1}, {{"15+5", 15, 5, 20, 20, true}}},
        {"answer 0 never succeeds", equality, addition(), true, {0}, {}, joined({{0}, repeated(0, 11)}), {}},
        {"minNum1 above d - 1 leaves only d - 1",
         equality,
         lateFirstOperand,
         true,
         {5},
         {},
         {0, 6, 4, 1},
         {{"4+1", 4, 1, 5, 5, true}}},
        {"minNum1 0 allows a first operand of 0",
         equality,
         zeroFirstOperand,
         true,
         {5},
         {},
         {0, 0, 1},
         {{"0+5", 0, 5, 5, 5, true}}},
        {"wrong equality candy avoids every answer",
         equality,
         addition(),
         false,
         {7},
         {7, 9},
         {0, 7, 9, 12, 5, 2, 1},
         {{"2+10", 2, 10, 12, 7, false}}},
        {"not-equal candy avoids the wanted answers",
         inequality,
         addition(),
         true,
         {5},
         {},
         {0, 5, 4, 1, 1},
         {{"1+3", 1, 3, 4, 5, true}}},
        {"not-equal wrong candy is the answer",
         inequality,
         addition(),
         false,
         {5},
         {5},
         {0, 2, 1},
         {{"2+3", 2, 3, 5, 5, false}}},
        {"less-than candy lies below the answer",
         lessThan,
         addition(),
         true,
         {10},
         {},
         {0, 6, 3, 1},
         {{"3+3", 3, 3, 6, 10, true}}},
        {"less-than wrong candy lies above it",
         lessThan,
         addition(),
         false,
         {10},
         {10},
         {7, 0, 13, 3, 1},
         {{"3+10", 3, 10, 13, 10, false}}},
        {"less-than wrong candy is the answer one time in five",
         lessThan,
         addition(true),
         false,
         {10},
         {10},
         {5, 0, 4, 1},
         {{"4+6", 4, 6, 10, 10, false}}},
        {"less-than an answer of 2 has no candy",
         lessThan,
         addition(),
         true,
         {2},
         {},
         joined({{0}, repeated(1, 9)}),
         {}},
        {"greater-than window below d + 1 holds d + 1",
         greaterThan,
         narrowAbove,
         true,
         {10},
         {},
         {0, 11, 5, 1},
         {{"5+6", 5, 6, 11, 10, true}}},
        {"no wanted answer, no draw", equality, addition(), true, {}, {}, {}, {}},
    };
    // For less-than wrong candies, the first draw chooses between a value above the answer (7
    // leads to 3+10 = 13) and the answer itself (5 leads to 4+6, which carries, hence
    // addition(true)). An answer of 2 leaves nine draws of 1 with no equation.
    for (const auto& c : cases) {
        runGeneratorCase(c);
    }
}

TEST(AdditionGeneratorTest, CarryOverLooksAtEveryColumn)
{
    // 15+5 and 105+5 carry in the ones, 50+60 in the tens, and 5+15 carries with the larger number
    // second; 12+7, 99+0 and 0+0 carry in no column.
    const std::vector<std::tuple<int, int, bool>> cases{{15, 5, true}, {12, 7, false}, {50, 60, true}, {105, 5, true},
                                                        {0, 0, false}, {99, 0, false}, {5, 15, true}};
    for (const auto& [a, b, carries] : cases) {
        EXPECT_EQ(BaseAdditionEquationGenerator::hasCarryOver(a, b), carries) << a << "+" << b;
    }
}

TEST(AdditionGeneratorTest, AnswerChoiceAvoidsTheReferenceUnlessNothingElseIsLeft)
{
    EqualityAdditionEquationGenerator generator;
    // These draws are consumed in order by the four calls below.
    auto draws = ScriptedDraws::of({7, 7, 9, 4});
    generator.setDraws(draws);
    auto values = addition();
    EXPECT_EQ(generator.nextAnswer(values, std::nullopt), 7);
    // The reference 7 is drawn first and refused, so 9 is taken.
    EXPECT_EQ(generator.nextAnswer(values, 7), 9);
    values.minAnswer = values.maxAnswer = 4;
    // With 4 the only answer left, the reference is returned. These two calls use the last draw,
    // 4, between them.
    EXPECT_EQ(generator.nextAnswer(values, 4), 4);
    EXPECT_EQ(generator.nextAnswer(values, 3), 4);
    EXPECT_EQ(draws->remaining(), 0u);
}

TEST(SubtractionGeneratorTest, ScriptedDraws)
{
    const auto equality = std::make_shared<EqualitySubtractionEquationGenerator>();
    auto fixedWindow = subtraction(10, true);
    // Wrong answers are fixed at 12, above maxNum1 10; the last case shows such a value still
    // appearing, as 12-0.
    fixedWindow.minWrongAnswer = fixedWindow.maxWrongAnswer = 12;

    // 9-5 keeps its order though the last draw is 0, which exchanges addition's operands. 32-15
    // borrows in the ones, so 38-21 is taken. For the wrong candy, 5 and 5 equal the second list's
    // answer and 8 is taken for 9-1. Eight refused fives plus the 8 make nine draws, and 12-4 and
    // 15-7 both borrow, so no equation follows.
    const std::vector<GeneratorCase> cases{
        {"difference of the answer, operands never exchanged",
         equality,
         subtraction(10, true),
         true,
         {4},
         {},
         {0, 9, 0},
         {{"9-5", 9, 5, 4, 4, true}}},
        {"answer at maxNum1 fails without drawing", equality, subtraction(10), true, {10}, {}, {0}, {}},
        {"borrows refused",
         equality,
         subtraction(50),
         true,
         {17},
         {},
         {0, 32, 38, 1},
         {{"38-21", 38, 21, 17, 17, true}}},
        {"value draws and operands share one budget",
         equality,
         subtraction(9),
         false,
         {5},
         {5},
         {0, 5, 5, 8, 9, 1},
         {{"9-1", 9, 1, 8, 5, false}}},
        {"a value found on the ninth draw leaves two operand attempts",
         equality,
         subtraction(20),
         false,
         {5},
         {5},
         joined({{0}, repeated(5, 8), {8, 12, 15}}),
         {}},
        {"a value above maxNum1 can still show minus 0",
         equality,
         fixedWindow,
         false,
         {5},
         {5},
         {0, 12, 10, 12, 1},
         {{"12-0", 12, 0, 12, 5, false}}},
    };
    // At maxNum1, only the index draw is consumed. In the last case the draw 10 cannot give 12,
    // and the draw 12 gives 12-0.
    for (const auto& c : cases) {
        runGeneratorCase(c);
    }
}

TEST(SubtractionGeneratorTest, BorrowLooksAtEveryColumn)
{
    // 32-15 and 100-1 need a borrow in the ones; 38-15 and 50-0 need none.
    const std::vector<std::tuple<int, int, bool>> cases{
        {32, 15, true}, {38, 15, false}, {100, 1, true}, {50, 0, false}};
    for (const auto& [a, b, borrows] : cases) {
        EXPECT_EQ(BaseSubtractionEquationGenerator::hasBorrowOver(a, b), borrows) << a << "-" << b;
    }
}

} // namespace
} // namespace quorvane
