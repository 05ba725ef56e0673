/*
 * Drives BaseEquationGenerator's shared generation steps with ListedGenerator. Its correct and
 * wrong equations come from scripted lists, and its draws always take the lower bound, so every
 * accepted, refused and blank equation can be traced. The tests cover the correct share, the cap
 * on repeated texts, the limit on failures, refusals against the prompt, skipping of parallel
 * sources and the summaries. Two seeded tests check EqualityAdditionEquationGenerator directly.
 */
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/util/QuorvaneRandom.h"
#include "equations/Equation.h"
#include "equations/EquationSummary.h"
#include "equations/generators/BaseEquationGenerator.h"
#include "equations/generators/EqualityAdditionEquationGenerator.h"
#include "equations/generators/EquationGeneratorResponse.h"

namespace quorvane {
namespace {

// Every draw answers its lower bound: the first source, no exchanged
// operands, shuffles that change nothing.
class LowestDraws : public EquationDraws {
public:
    int between(int first, int other) override { return lowerBound(first, other); }
};

// A family whose equations are listed numbers: even ones answer the prompt,
// odd ones do not; none is a refusal. The last entry repeats once the list
// is used up.
class ListedGenerator : public BaseEquationGenerator {
public:
    // The lists are copied into deques so that next can pop from the front.
    ListedGenerator(std::vector<std::optional<int>> correct, std::vector<std::optional<int>> wrong)
        : correctList(correct.begin(), correct.end()), wrongList(wrong.begin(), wrong.end())
    {
        // Draws are replaced before any generation, so no test here depends on the shared random.
        setDraws(std::make_shared<LowestDraws>());
    }

    std::vector<int> getResultSubTypes() const override { return {1}; }
    std::shared_ptr<Equation> makeCorrectEquation(const SkillTypeValues& skillType, int,
                                                  const std::vector<int>& chosen) override
    {
        ++correctAsked;
        return make(skillType, next(correctList), chosen, true);
    }
    std::shared_ptr<Equation> makeWrongEquation(const SkillTypeValues& skillType, int, const std::vector<int>& chosen,
                                                const std::vector<int>&) override
    {
        ++wrongAsked;
        return make(skillType, next(wrongList), chosen, false);
    }
    // The prompt judgement that the driver applies to every equation a family makes.
    bool isRightAnswer(int value, const std::vector<int>&) const override { return value % 2 == 0; }

    int correctAsked = 0;
    int wrongAsked = 0;

private:
    // Returns the front entry but keeps the last one, so a one-entry list repeats forever. An
    // empty list yields nullopt.
    static std::optional<int> next(std::deque<std::optional<int>>& list)
    {
        if (list.empty()) {
            return std::nullopt;
        }
        const auto value = list.front();
        if (list.size() > 1) {
            list.pop_front();
        }
        return value;
    }
    std::shared_ptr<Equation> make(const SkillTypeValues& skillType, std::optional<int> number,
                                   const std::vector<int>& chosen, bool isCorrect)
    {
        // nullopt becomes nullptr, which the driver counts as a failure to make an equation.
        if (!number) {
            return nullptr;
        }
        // The number is shown through "%d", so each equation's text is just that number.
        return createEquation(skillType, chosen.front(), *number, *number, -1, "%d", Equation::MultipleOperator, false,
                              isCorrect);
    }

    std::deque<std::optional<int>> correctList;
    std::deque<std::optional<int>> wrongList;
};

// The kind defaults to Multiple. The parallel-source test keeps that kind and skips an Addition
// source.
SkillTypeValues skillType(std::int32_t entityId, double percentage, SkillTypeKind kind = SkillTypeKind::Multiple)
{
    SkillTypeValues values;
    values.entityId = entityId;
    values.kind = kind;
    values.percentageCorrectAnswerPerPlay = percentage;
    return values;
}

int countCorrect(const EquationGeneratorResponse& response)
{
    return static_cast<int>(response.getCorrectEquations().size());
}

int countBlank(const EquationGeneratorResponse& response)
{
    int blanks = 0;
    for (const auto& equation : response.equations()) {
        blanks += equation->op() == Equation::BlankOperator ? 1 : 0;
    }
    return blanks;
}

TEST(GenerationDriverTest, CorrectShareIsThePercentageRoundedUpAndNeverMoreThanTheCount)
{
    struct Case {
        double percentage;
        int count;
        int correct;
    };
    // The correct share rounds up and is capped by the count: 40 percent of 16 is 6.4, giving 7;
    // 25 percent of 1 gives 1; 150 percent of 4 is capped at 4. NaN and negative percentages give
    // 0.
    const std::vector<Case> cases{{40, 16, 7}, {0, 10, 0}, {100, 5, 5},
                                  {150, 4, 4}, {25, 1, 1}, {std::numeric_limits<double>::quiet_NaN(), 6, 0},
                                  {-20, 6, 0}};
    for (const auto& c : cases) {
        // A fresh generator is built for each case because next consumes the lists.
        ListedGenerator generator({2, 4, 6, 8, 10, 12, 14, 16, 18, 20}, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19});
        const auto response =
            generator.generateEquationsFrom(skillType(1, c.percentage), {}, nullptr, {5}, {5}, c.count);
        SCOPED_TRACE(c.percentage);
        EXPECT_EQ(static_cast<int>(response->equations().size()), c.count);
        EXPECT_EQ(countCorrect(*response), c.correct);
        ASSERT_EQ(response->equationsSummaries().size(), 1u);
        EXPECT_EQ(response->equationsSummaries()[0]->totalCorrectAnswers(), c.correct);
        EXPECT_EQ(response->equationsSummaries()[0]->totalWrongAnswers(), c.count - c.correct);
        EXPECT_EQ(response->answers(), std::vector<std::string>{"5"});
    }
}

TEST(GenerationDriverTest, ATextIsUsedAtMostFourTimesAndWrongEquationsTakeTheRest)
{
    // At 100 percent all 12 are asked as correct, but "2" and "4" are each accepted only four
    // times, giving 8. The remaining 4 come from the wrong list 1, 3, 5, 7.
    ListedGenerator generator({2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2}, {1, 3, 5, 7, 9});
    const auto response = generator.generateEquationsFrom(skillType(1, 100), {}, nullptr, {5}, {5}, 12);
    EXPECT_EQ(response->equations().size(), 12u);
    EXPECT_EQ(countCorrect(*response), 8);
    EXPECT_EQ(response->equationsSummaries()[0]->totalWrongAnswers(), 4);
}

TEST(GenerationDriverTest, RefusalsOfAUsedUpTextStopAtTheCap)
{
    // One "4", then "2" for ever: "4" stays below four copies, so only the
    // cap ends the asking.
    ListedGenerator generator({4, 2}, {1});
    EquationGeneratorResponse response;
    // Returns 5 accepted equations: the single "4" and four "2"s. After that, only refusals of "2"
    // follow until the cap.
    EXPECT_EQ(generator.generateCorrectEquations(skillType(1, 100), {5}, 20, response), 5);
    EXPECT_EQ(generator.correctAsked, 5 + BaseEquationGenerator::MaxRepeatRefusals);
}

TEST(GenerationDriverTest, TenFailuresInAllEndEachKindOfEquation)
{
    const std::optional<int> none;
    // Correct asks run as five failures, then "2", then five more failures. That makes 10 failures
    // in 11 asks, so failures are counted in total and a success does not reset them. The wrong
    // list fails forever and stops after 10, and 5 blanks fill the board.
    ListedGenerator generator({none, none, none, none, none, 2, none, none, none, none, none, 4}, {none});
    const auto response = generator.generateEquationsFrom(skillType(1, 100), {}, nullptr, {5}, {5}, 6);
    EXPECT_EQ(countCorrect(*response), 1);
    EXPECT_EQ(generator.correctAsked, 11);
    EXPECT_EQ(generator.wrongAsked, 10);
    EXPECT_EQ(countBlank(*response), 5);
    for (const auto& equation : response->equations()) {
        if (equation->op() != Equation::BlankOperator) {
            continue;
        }
        EXPECT_EQ(equation->value(), "");
        EXPECT_EQ(equation->description(), "");
        EXPECT_EQ(equation->answer(), "-1");
        EXPECT_EQ(equation->correctAnswer(), "-1");
        EXPECT_EQ(equation->num1(), -1);
        EXPECT_EQ(equation->num2(), -1);
        EXPECT_FALSE(equation->isCorrect());
    }
    // Blanks count as neither correct nor wrong in the summary.
    EXPECT_EQ(response->equationsSummaries()[0]->totalWrongAnswers(), 0);
}

TEST(GenerationDriverTest, AnEquationAgainstThePromptIsRefused)
{
    // An odd "correct" and an even "wrong" number contradict the prompt.
    ListedGenerator generator({3, 2}, {4, 1});
    const auto values = skillType(1, 50);
    // Each call consumes one list entry, so these four checks must stay in this order.
    EXPECT_EQ(generator.correctEquationFor(values, 0, {5}), nullptr);
    EXPECT_NE(generator.correctEquationFor(values, 0, {5}), nullptr);
    EXPECT_EQ(generator.wrongEquationFor(values, 0, {5}, {5}), nullptr);
    EXPECT_NE(generator.wrongEquationFor(values, 0, {5}, {5}), nullptr);
}

TEST(GenerationDriverTest, ParallelSourcesOfAnotherKindAreSkipped)
{
    ListedGenerator generator({2}, {1, 3, 5, 7});
    const auto tested = skillType(1, 50);
    // Only the first 3 becomes a parallel source. The Addition entry is skipped, and neither the
    // entry equal to the tested id 1 nor the second 3 adds a source.
    const std::vector<SkillTypeValues> parallel{skillType(2, 50, SkillTypeKind::Addition), skillType(3, 50),
                                                skillType(1, 50), skillType(3, 50)};
    // 50 percent of 8 gives 4 correct equations. The correct list is the single "2", which stays
    // within its four allowed copies.
    const auto response = generator.generateEquationsFrom(tested, parallel, nullptr, {5}, {5}, 8);
    EXPECT_EQ(response->equations().size(), 8u);
    // Sources: 3, then the tested skill type; the lowest draw always takes 3.
    const auto& summaries = response->equationsSummaries();
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0]->totalCorrectAnswers(), 0);
    EXPECT_EQ(summaries[0]->totalWrongAnswers(), 4);
    EXPECT_EQ(summaries[1]->totalCorrectAnswers(), 4);
    EXPECT_EQ(summaries[1]->totalWrongAnswers(), 0);
}

TEST(GenerationDriverTest, SummariesNameTheGeneratorThatMadeThem)
{
    // The generator is made shared so the summary's generator pointer can be compared with it.
    auto generator =
        std::make_shared<ListedGenerator>(std::vector<std::optional<int>>{2}, std::vector<std::optional<int>>{1});
    const auto response = generator->generateEquationsFrom(skillType(1, 50), {}, nullptr, {5}, {5, 9}, 4);
    ASSERT_EQ(response->equationsSummaries().size(), 1u);
    const auto& summary = response->equationsSummaries()[0];
    EXPECT_EQ(summary->equationGenerator(), generator);
    // The chosen answers come from the fourth argument, {5}, and all answers come from the fifth,
    // {5, 9}.
    EXPECT_EQ(summary->chosenAnswer(), std::vector<int>{5});
    EXPECT_EQ(summary->allAnswers(), (std::vector<int>{5, 9}));
}

TEST(GenerationDriverTest, AnswersUpToMinAnswersPerPlayUntilTheFamilyHasNone)
{
    EqualityAdditionEquationGenerator generator;
    // A fixed seed makes the chosen answers the same on every run.
    QuorvaneRandom::getSharedInstance().seed(11);
    SkillTypeValues values;
    values.kind = SkillTypeKind::Addition;
    // The answer range 3 to 9 holds 7 values.
    values.minAnswer = 3;
    values.maxAnswer = 9;
    values.minAnswersPerPlay = 3;
    EXPECT_EQ(generator.chooseAnswerFrom(values, std::nullopt, nullptr).size(), 3u);
    values.minAnswersPerPlay = 0;
    EXPECT_TRUE(generator.chooseAnswerFrom(values, std::nullopt, nullptr).empty());
    // A huge minimum is capped at MaxAnswersPerPlay.
    values.minAnswersPerPlay = 1000000;
    EXPECT_EQ(generator.chooseAnswerFrom(values, 5, nullptr).size(),
              static_cast<std::size_t>(BaseEquationGenerator::MaxAnswersPerPlay));
}

TEST(GenerationDriverTest, AdditionOperandsAreExchangedAboutHalfTheTime)
{
    EqualityAdditionEquationGenerator generator;
    // A fixed seed makes the count of exchanges the same on every run.
    QuorvaneRandom::getSharedInstance().seed(5);
    SkillTypeValues values;
    values.kind = SkillTypeKind::Addition;
    values.minNum1 = 1;
    values.isWithCarry = true;
    int exchanged = 0;
    constexpr int Equations = 2000;
    for (int i = 0; i < Equations; ++i) {
        // Every equation asks for the answer 40, with the loop index as the second argument.
        const auto made = generator.correctEquationFor(values, i, {40});
        ASSERT_NE(made, nullptr);
        // An equation counts as exchanged when its value text differs from its description.
        exchanged += made->value() != made->description() ? 1 : 0;
    }
    // For 2000 equations the count must lie strictly between 800 and 1200, which is 40 to 60
    // percent.
    EXPECT_GT(exchanged, Equations * 4 / 10);
    EXPECT_LT(exchanged, Equations * 6 / 10);
}

} // namespace
} // namespace quorvane
