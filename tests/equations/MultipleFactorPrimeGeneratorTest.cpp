/*
 * Checks the multiple, factor and prime generators by scripting their random draws. Each builder
 * below fills a SkillTypeValues for one kind. A GeneratorCase names a generator, those values,
 * whether correct or wrong equations are wanted, the draws to feed and the equations expected, and
 * runGeneratorCase plays each case in turn. Other tests call nextAnswer with and without a
 * reference answer, where the draws are used up one by one and remaining() counts the unused ones.
 * The static number helpers are also called directly.
 */
#include <gtest/gtest.h>

#include "GeneratorCase.h"
#include "equations/generators/EqualityFactorEquationGenerator.h"
#include "equations/generators/EqualityMultipleEquationGenerator.h"
#include "equations/generators/EqualityPrimeEquationGenerator.h"
#include "equations/generators/InEqualityPrimeEquationGenerator.h"

namespace quorvane {
namespace {

// Bases 1 to 10 and answers 1 to 100; callers pass the wrong-answer bounds, and tests change other
// fields on the returned copy.
SkillTypeValues multiples(int minWrongAnswer = 1, int maxWrongAnswer = 100)
{
    SkillTypeValues values;
    values.kind = SkillTypeKind::Multiple;
    values.minNum1 = 1;
    values.maxNum1 = 10;
    values.minAnswer = 1;
    values.maxAnswer = 100;
    values.minWrongAnswer = minWrongAnswer;
    values.maxWrongAnswer = maxWrongAnswer;
    return values;
}

// Answers 1 to 20 with minFactorsRequired 4, which the answer-choice test shows refusing 7 (two
// factors) and 9 (three).
SkillTypeValues factors(int minWrongAnswer = 1, int maxWrongAnswer = 20)
{
    SkillTypeValues values;
    values.kind = SkillTypeKind::Factor;
    values.minAnswer = 1;
    values.maxAnswer = 20;
    values.minWrongAnswer = minWrongAnswer;
    values.maxWrongAnswer = maxWrongAnswer;
    values.minFactorsRequired = 4;
    return values;
}

SkillTypeValues primes(int minWrongAnswer = 1, int maxWrongAnswer = 20)
{
    SkillTypeValues values;
    values.kind = SkillTypeKind::Prime;
    values.minAnswer = 1;
    values.maxAnswer = 20;
    values.minWrongAnswer = minWrongAnswer;
    values.maxWrongAnswer = maxWrongAnswer;
    return values;
}

TEST(MultipleGeneratorTest, ScriptedDraws)
{
    const auto generator = std::make_shared<EqualityMultipleEquationGenerator>();
    auto noMaxNum1 = multiples();
    noMaxNum1.maxNum1 = 0;

    // Traces: 3 × 7 = 21 and 3 × 10 = 30. For wrong candies 2 × 6 = 12 is a multiple of 3 and
    // refused before 2 × 5 = 10, and single factors of 3 are refused one at a time before 2 and 5
    // are kept, again giving 10. A base of 0 stops after the index draw, and a maxNum1 of 0 before
    // any draw.
    const std::vector<GeneratorCase> cases{
        // Correct: the base's index, the multiplier, the order draw.
        {"a multiple of the base up to the common cap",
         generator,
         multiples(),
         true,
         {3},
         {},
         {0, 7, 1},
         {{"21", 21, -1, 21, 3, true}}},
        {"the largest correct multiple",
         generator,
         multiples(),
         true,
         {3},
         {},
         {0, 10, 1},
         {{"30", 30, -1, 30, 3, true}}},
        // Wrong: pairs of factors other than the base until the product is
        // no multiple of it.
        {"a product that is a multiple is drawn again",
         generator,
         multiples(),
         false,
         {3},
         {3},
         {0, 2, 6, 2, 5, 1},
         {{"10", 10, -1, 10, 3, false}}},
        {"factors equal to the base are drawn again",
         generator,
         multiples(),
         false,
         {3},
         {3},
         {0, 3, 2, 3, 5, 1},
         {{"10", 10, -1, 10, 3, false}}},
        {"a factor range holding only the base gives none", generator, multiples(9, 30), false, {3}, {3}, {0}, {}},
        {"a base of 0 makes nothing", generator, multiples(), true, {0}, {}, {0}, {}},
        {"a maxNum1 of 0 makes nothing", generator, noMaxNum1, true, {3}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        runGeneratorCase(c);
    }
}

TEST(MultipleGeneratorTest, BasesAvoidTheReferenceAndZero)
{
    EqualityMultipleEquationGenerator generator;
    // Draws: 4 for the first call; 4 then 6 for the second, where 4 matches the reference and is
    // refused.
    auto draws = ScriptedDraws::of({4, 4, 6});
    generator.setDraws(draws);
    auto values = multiples();
    EXPECT_EQ(generator.nextAnswer(values, std::nullopt), 4);
    EXPECT_EQ(generator.nextAnswer(values, 4), 6);
    // With 4 as the only base, the reference itself is returned.
    values.minNum1 = values.maxNum1 = 4;
    EXPECT_EQ(generator.nextAnswer(values, 4), 4);
    // A base range of 0 to 0 gives no answer.
    values.minNum1 = 0;
    values.maxNum1 = 0;
    EXPECT_EQ(generator.nextAnswer(values, std::nullopt), std::nullopt);
    EXPECT_EQ(draws->remaining(), 0u);
}

TEST(FactorGeneratorTest, FactorsOfANumber)
{
    // Factors come back ascending with a square root listed once (4 of 16); 0 and -4 give only
    // themselves.
    const std::vector<std::pair<int, std::vector<int>>> cases{{12, {1, 2, 3, 4, 6, 12}},
                                                              {7, {1, 7}},
                                                              {1, {1}},
                                                              {0, {0}},
                                                              {16, {1, 2, 4, 8, 16}},
                                                              {36, {1, 2, 3, 4, 6, 9, 12, 18, 36}},
                                                              {2, {1, 2}},
                                                              {-4, {-4}}};
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(EqualityFactorEquationGenerator::getFactorsOf(number), expected) << number;
    }
}

TEST(FactorGeneratorTest, ScriptedDraws)
{
    const auto generator = std::make_shared<EqualityFactorEquationGenerator>();
    // 12's factors are 1, 2, 3, 4, 6 and 12, so index 4 gives 6 and index 5 gives 12. For wrong
    // candies 4 divides 12 and is refused before 5, and a wrong range of 1 to 4 holds only factors
    // of 12, so none is made.
    const std::vector<GeneratorCase> cases{
        // Correct: the answer's index, the factor's index, the order draw.
        {"a factor of the answer", generator, factors(), true, {12}, {}, {0, 4, 1}, {{"6", 6, -1, 6, 12, true}}},
        {"the answer is its own factor",
         generator,
         factors(),
         true,
         {12},
         {},
         {0, 5, 1},
         {{"12", 12, -1, 12, 12, true}}},
        {"a wrong number is no factor",
         generator,
         factors(),
         false,
         {12},
         {12},
         {0, 4, 5, 1},
         {{"5", 5, -1, 5, 12, false}}},
        {"a wrong range of factors only gives none", generator, factors(1, 4), false, {12}, {12}, {0}, {}},
    };
    for (const auto& c : cases) {
        runGeneratorCase(c);
    }
}

TEST(FactorGeneratorTest, AnswerChoiceNeedsEnoughFactorsAndEnds)
{
    EqualityFactorEquationGenerator generator;
    auto values = factors();
    // 7 and 9 have too few factors and are not drawn again.
    auto draws = ScriptedDraws::of({7, 9, 12});
    generator.setDraws(draws);
    // 12 has six factors, enough for the minimum of 4.
    EXPECT_EQ(generator.nextAnswer(values, std::nullopt), 12);

    // Nothing in 1 to 20 has ten factors: twenty refused draws, one look
    // through the range, none.
    values.minFactorsRequired = 10;
    // The most factors any number in 1 to 20 has is six (12, 18 and 20).
    std::vector<int> everyNumber;
    for (int i = 1; i <= 20; ++i) {
        everyNumber.push_back(i);
    }
    draws = ScriptedDraws::of(everyNumber);
    generator.setDraws(draws);
    EXPECT_EQ(generator.nextAnswer(values, std::nullopt), std::nullopt);
    EXPECT_EQ(draws->remaining(), 0u);

    // Only the reference qualifies: it is asked again.
    values.minFactorsRequired = 6;
    values.minAnswer = 12;
    values.maxAnswer = 13;
    // 13 has two factors and is refused; 12 has six and is the reference.
    draws = ScriptedDraws::of({13});
    generator.setDraws(draws);
    EXPECT_EQ(generator.nextAnswer(values, 12), 12);

    // 0 is never an answer, even when it is all there is.
    values.minAnswer = values.maxAnswer = 0;
    values.minFactorsRequired = 0;
    draws = ScriptedDraws::of({0});
    generator.setDraws(draws);
    EXPECT_EQ(generator.nextAnswer(values, std::nullopt), std::nullopt);
    EXPECT_EQ(draws->remaining(), 0u);
}

TEST(PrimeGeneratorTest, ScriptedDraws)
{
    const auto primesCorrect = std::make_shared<EqualityPrimeEquationGenerator>();
    const auto compositesCorrect = std::make_shared<InEqualityPrimeEquationGenerator>();
    auto onlyOne = primes();
    onlyOne.minAnswer = onlyOne.maxAnswer = 1;

    // Traces: as primes, 1 and 9 are refused before 7; a wrong candy skips the prime 7 for 15; as
    // composites, 7 and 1 are refused before 15; in 1 to 3 none of 1, 2 and 3 is composite, so the
    // case ends with no equation after judging each; a range of only 1 makes nothing.
    const std::vector<GeneratorCase> cases{
        // The answer's index (always -1), the numbers judged, the order draw.
        {"1 and composites are refused as primes",
         primesCorrect,
         primes(),
         true,
         {-1},
         {},
         {0, 1, 9, 7, 1},
         {{"7", 7, -1, 7, -1, true}}},
        {"a wrong candy of a prime board is composite",
         primesCorrect,
         primes(),
         false,
         {-1},
         {-1},
         {0, 7, 15, 1},
         {{"15", 15, -1, 15, -1, false}}},
        {"composites are correct on a composite board",
         compositesCorrect,
         primes(),
         true,
         {-1},
         {},
         {0, 7, 1, 15, 1},
         {{"15", 15, -1, 15, -1, true}}},
        {"a range with no composite ends once every number was refused",
         compositesCorrect,
         primes(1, 3),
         true,
         {-1},
         {},
         {0, 1, 2, 3},
         {}},
        {"1 is not a prime", primesCorrect, onlyOne, true, {-1}, {}, {0, 1}, {}},
    };
    for (const auto& c : cases) {
        runGeneratorCase(c);
    }

    // The prime generator's answer is -1 even when a reference is given.
    EXPECT_EQ(primesCorrect->nextAnswer(primes(), 5), -1);
    // 1 is neither prime nor composite, which is why both kinds of board refuse it.
    EXPECT_FALSE(EqualityPrimeEquationGenerator::isPrime(1));
    EXPECT_FALSE(EqualityPrimeEquationGenerator::isComposite(1));
    EXPECT_TRUE(EqualityPrimeEquationGenerator::isPrime(2));
    EXPECT_TRUE(EqualityPrimeEquationGenerator::isComposite(4));
}

} // namespace
} // namespace quorvane
