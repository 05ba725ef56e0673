// Seeded property tests over every generator of the registry: for many
// random skill types (sensible, degenerate and broken ranges alike) every
// board holds exactly the equations asked for, every equation's arithmetic
// holds, and whether it is marked correct matches what its prompt asks,
// judged here independently of the generators.
#include <time.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PromptOracle.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/Equation.h"
#include "equations/EquationSummary.h"
#include "equations/generators/BaseEquationGenerator.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "equations/generators/EquationGenerators.h"

namespace quorvane {
namespace {

// This thread's CPU seconds: a bound on the work done that a busy machine
// does not stretch, as it stretches the wall clock.
double generatorPropertyCpuSeconds()
{
    timespec now{};
    // CLOCK_THREAD_CPUTIME_ID counts only the CPU time of the calling thread, so time that other
    // processes or threads spend on the same cores is left out of both bounds below.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds are joined into one fractional number of seconds; for example 2 s
    // and 500000000 ns give 2.5, so the difference of two readings is the CPU time spent between
    // them.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Boards drawn for each result subtype of each generator; boards whose answer choice comes back
// empty are skipped, so fewer than this may be counted.
constexpr int BoardsPerPrompt = 160;
// Upper end of the inclusive range of equation counts asked for per board, so a board of zero
// equations is also drawn now and then.
constexpr int LargestBoard = 36;

// Adds column by column from the units and reports a carry when any column's digits sum above 9;
// e.g. 15 and 17 give 5 + 7 = 12, a carry, while 12 and 13 give 2 + 3 and 1 + 1, none. The loop
// runs while either number has digits left, so the longer number's extra digits are compared
// against 0.
bool carries(int a, int b)
{
    for (; a > 0 || b > 0; a /= 10, b /= 10) {
        if (a % 10 + b % 10 > 9) {
            return true;
        }
    }
    return false;
}

// Walks a's digits from the units and reports a borrow when a column of a is smaller than b's;
// e.g. 32 - 15 borrows (2 < 5), 38 - 15 does not. The walk stops when a runs out of digits.
bool borrows(int a, int b)
{
    for (; a > 0; a /= 10, b /= 10) {
        if (a % 10 < b % 10) {
            return true;
        }
    }
    return false;
}

// Judges one board's equations against the skill type, subtype and answers it was built from; it
// holds references, so those three must outlive it, as the loop locals in the test do.
class Checker {
public:
    Checker(const SkillTypeValues& skillType, int subType, const std::vector<int>& answers)
        : skillType(skillType), subType(subType), answers(answers)
    {}

    // Arithmetic is checked first for every equation; then the kind's rules, the correctness flag
    // against the oracle's own reading of the prompt, and that the stated correct answer is one of
    // the chosen answers.
    void check(const Equation& equation) const
    {
        SCOPED_TRACE(equation.value() + " shown as " + equation.description());
        oracle::expectArithmetic(equation);
        // Equations with the blank operator are checked for arithmetic only: no kind rules and no
        // prompt judgement apply to them.
        if (equation.op() == Equation::BlankOperator) {
            return;
        }
        checkRules(equation);
        EXPECT_EQ(equation.isCorrect(), oracle::answersPrompt(skillType.kind, subType, equation.intAnswer(), answers))
            << "answers " << testing::PrintToString(answers) << ", subtype " << subType;
        // correctAnswer is text, so it is parsed before being looked up among the chosen answers;
        // text that does not parse makes std::stoi throw, which fails the test.
        EXPECT_TRUE(std::find(answers.begin(), answers.end(), std::stoi(equation.correctAnswer())) != answers.end());
    }

private:
    // The kind's own rules beyond the arithmetic.
    void checkRules(const Equation& equation) const
    {
        // Each rule applies only when both the operator and the skill type's kind match; e.g. with
        // num2MultipleOf 5 a second number of 15 passes and 12 fails.
        const int a = equation.num1();
        const int b = equation.num2();
        if (equation.op() == '+' && skillType.kind == SkillTypeKind::Addition && !skillType.isWithCarry) {
            EXPECT_FALSE(carries(a, b));
        }
        if (equation.op() == '-' && skillType.kind == SkillTypeKind::Subtraction && !skillType.isWithBorrow) {
            EXPECT_FALSE(borrows(a, b));
        }
        if (skillType.kind == SkillTypeKind::AdditionWithMultipleOf
            || skillType.kind == SkillTypeKind::SubtractionByMultipleOf) {
            EXPECT_EQ(b % skillType.num2MultipleOf, 0);
            EXPECT_GE(a, 0);
        }
    }

    const SkillTypeValues& skillType;
    int subType;
    const std::vector<int>& answers;
};

// Draws random skill types from its own engine, apart from the shared random source that the
// generators draw from.
class RandomSkillTypes {
public:
    explicit RandomSkillTypes(std::uint32_t seed) : engine(seed) {}

    SkillTypeValues make(SkillTypeKind kind, std::int32_t entityId)
    {
        SkillTypeValues values;
        values.kind = kind;
        values.entityId = entityId;
        // Only shapes 0, 1 and 2 reshape the values below; shapes 3 to 9 keep the ordinary ranges,
        // so about seven skill types in ten are sensible.
        const int shape = number(0, 9);
        // Each max is its min plus a non-negative span, so before reshaping every range is in
        // order; e.g. minAnswer 12 and span 40 give 12 to 52.
        values.minAnswer = number(0, 30);
        values.maxAnswer = values.minAnswer + number(0, 70);
        values.minNum1 = number(0, 10);
        values.maxNum1 = values.minNum1 + number(0, 90);
        values.minWrongAnswer = number(0, 20);
        values.maxWrongAnswer = values.minWrongAnswer + number(0, 100);
        values.minAnswersPerPlay = number(1, 3);
        // One of 0, 25, 50, 75 or 100 percent.
        values.percentageCorrectAnswerPerPlay = number(0, 4) * 25.0;
        values.isWithCarry = number(0, 1) == 1;
        values.isWithBorrow = number(0, 1) == 1;
        values.correctMultiplier = number(1, 12);
        values.correctDivisor = number(1, 12);
        values.num2MultipleOf = number(1, 10);
        values.minMultiplier = number(0, 4);
        values.minFactorsRequired = number(0, 8);
        if (shape == 0) {
            // Every range a single value.
            values.maxAnswer = values.minAnswer;
            values.maxNum1 = values.minNum1;
            values.maxWrongAnswer = values.minWrongAnswer;
        } else if (shape == 1) {
            // Ranges the wrong way round.
            std::swap(values.minAnswer, values.maxAnswer);
            std::swap(values.minNum1, values.maxNum1);
            std::swap(values.minWrongAnswer, values.maxWrongAnswer);
        } else if (shape == 2) {
            // Broken divisors and empty ranges.
            values.correctMultiplier = number(-2, 0);
            values.correctDivisor = number(-2, 0);
            values.num2MultipleOf = number(-2, 0);
            values.minNum1 = values.maxNum1 = 0;
            values.minAnswer = values.maxAnswer = 0;
        }
        return values;
    }

    // Both ends are inclusive; a fresh distribution per call is enough because all state lives in
    // the engine.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }

private:
    std::mt19937 engine;
};

TEST(GeneratorPropertyTest, EveryBoardMatchesItsPromptForEveryKindAndSubtype)
{
    // With the shared source seeded here and the skill types seeded with 7, every run draws the
    // same boards, so a failure can be repeated.
    QuorvaneRandom::getSharedInstance().seed(20240611);
    RandomSkillTypes random(7);
    const double started = generatorPropertyCpuSeconds();
    int boards = 0;
    int equations = 0;
    // The cast must succeed for each served generator, or ASSERT ends the test there.
    for (const auto& served : EquationGenerators::createGenerators()) {
        auto generator = std::dynamic_pointer_cast<BaseEquationGenerator>(served);
        ASSERT_NE(generator, nullptr);
        const SkillTypeKind kind = generator->getSkillTypeClass();
        for (const int subType : generator->getResultSubTypes()) {
            for (int board = 0; board < BoardsPerPrompt; ++board) {
                const auto tested = random.make(kind, 1);
                std::vector<SkillTypeValues> parallel;
                // Zero to two parallel sources, given entity ids 3 and 2 or just 2, so they never
                // share the tested skill type's id 1.
                for (int i = random.number(0, 2); i > 0; --i) {
                    // Sources keep the tested skill type's rules, which the
                    // checker applies to every equation.
                    auto source = random.make(kind, 1 + i);
                    source.isWithCarry = tested.isWithCarry;
                    source.isWithBorrow = tested.isWithBorrow;
                    source.num2MultipleOf = tested.num2MultipleOf;
                    parallel.push_back(source);
                }
                // Half the boards pass a reference answer between 0 and 40, the others none.
                const std::optional<int> reference =
                    random.number(0, 1) == 1 ? std::optional<int>(random.number(0, 40)) : std::nullopt;
                const auto answers = generator->chooseAnswerFrom(tested, reference, nullptr);
                // A board without answers is neither built nor counted.
                if (answers.empty()) {
                    continue;
                }
                const int count = random.number(0, LargestBoard);
                // The same answers are passed as both the chosen and the whole set of answers.
                const auto response =
                    generator->generateEquationsFrom(tested, parallel, nullptr, answers, answers, count);
                // The count must be met exactly, even for one-value, reversed or broken ranges.
                ASSERT_EQ(static_cast<int>(response->equations().size()), count);
                const Checker checker(tested, subType, answers);
                for (const auto& equation : response->equations()) {
                    checker.check(*equation);
                    // The first failing equation ends the whole test, so the output shows one bad
                    // board instead of thousands.
                    if (testing::Test::HasFailure()) {
                        return;
                    }
                }
                // A replacement candy as the board asks for it.
                if (const auto replacement = generator->correctEquationFor(tested, 0, answers)) {
                    checker.check(*replacement);
                }
                ++boards;
                equations += count;
            }
        }
    }
    const double elapsed = generatorPropertyCpuSeconds() - started;
    // Guards against most boards being skipped because no answers were chosen.
    EXPECT_GT(boards, 2000);
    RecordProperty("boards", boards);
    RecordProperty("equations", equations);
    // Every operation is bounded; thousands of boards take well under this
    // even with the sanitizers.
    EXPECT_LT(elapsed, 20.0);
}

TEST(GeneratorPropertyTest, DegenerateRangesReturnAtOnce)
{
    QuorvaneRandom::getSharedInstance().seed(99);
    std::vector<SkillTypeValues> degenerate;
    // With single 0 the multiplier, divisor and multiple-of are all 0; minFactorsRequired runs 0,
    // 3, 6 and 21.
    for (const int single : {0, 1, 2, 7}) {
        SkillTypeValues values;
        values.minAnswer = values.maxAnswer = single;
        values.minNum1 = values.maxNum1 = single;
        values.minWrongAnswer = values.maxWrongAnswer = single;
        values.minAnswersPerPlay = 3;
        values.percentageCorrectAnswerPerPlay = 50;
        values.correctMultiplier = values.correctDivisor = values.num2MultipleOf = single;
        values.minMultiplier = single;
        values.minFactorsRequired = single * 3;
        degenerate.push_back(values);
    }
    // Only the max fields and the listed numbers are set, so each min keeps its default while
    // answers, first numbers and wrong answers reach up to a million.
    SkillTypeValues wide;
    wide.maxAnswer = wide.maxNum1 = wide.maxWrongAnswer = 1000000;
    wide.minAnswersPerPlay = 2;
    wide.percentageCorrectAnswerPerPlay = 100;
    wide.correctMultiplier = wide.correctDivisor = wide.num2MultipleOf = 1;
    wide.minFactorsRequired = 500;
    degenerate.push_back(wide);

    const double started = generatorPropertyCpuSeconds();
    for (const auto& served : EquationGenerators::createGenerators()) {
        auto generator = std::dynamic_pointer_cast<BaseEquationGenerator>(served);
        // Taken by copy so the kind can be set for each generator without changing the shared
        // list.
        for (auto values : degenerate) {
            values.kind = generator->getSkillTypeClass();
            // Each skill type is tried once without a reference answer and once with its minAnswer
            // as reference.
            for (const std::optional<int> reference : {std::optional<int>(), std::optional<int>(values.minAnswer)}) {
                auto answers = generator->chooseAnswerFrom(values, reference, nullptr);
                // An empty choice is replaced by minAnswer, so every case still asks for a full
                // board.
                if (answers.empty()) {
                    answers = {values.minAnswer};
                }
                const auto response = generator->generateEquationsFrom(values, {}, nullptr, answers, answers, 36);
                // All 36 equations must come back even when the ranges allow just one value.
                EXPECT_EQ(response->equations().size(), 36u);
            }
        }
    }
    const double elapsed = generatorPropertyCpuSeconds() - started;
    EXPECT_LT(elapsed, 10.0);
}

} // namespace
} // namespace quorvane
