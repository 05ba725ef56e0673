/*
 * Tests the plain records of generation without a store. For Equation it covers the text, answer
 * parsing and format. For EquationGeneratorResponse it covers combined answers, the
 * correct-equation filter, merge and shuffle. Equations come from the local equation helper, and
 * ScriptedDraws drives the shuffle so the swap sequence and the bounds it asked for can be checked
 * exactly.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptedDraws.h"
#include "equations/Equation.h"
#include "equations/EquationSummary.h"
#include "equations/generators/EquationGeneratorResponse.h"

namespace quorvane {
namespace {

// The defaults, answer "0" and not correct, suit tests that look only at text or order.
std::shared_ptr<Equation> equation(int num1, int num2, char op, std::string answer = "0", bool correct = false)
{
    auto made = std::make_shared<Equation>();
    made->setNum1(num1);
    made->setNum2(num2);
    made->setOp(op);
    made->setAnswer(std::move(answer));
    made->setIsCorrect(correct);
    return made;
}

TEST(EquationTest, DescriptionFollowsTheShownFormatOfTheOperator)
{
    struct Case {
        int num1;
        int num2;
        char op;
        std::string shown;
        std::size_t length;
    };
    // Length counts characters, not bytes: "12÷3" expects 4 even though the division sign takes
    // two bytes in UTF-8. Operators m, f and p show only num1. A num1 of -1, or the unknown
    // operator z, gives empty text.
    const std::vector<Case> cases{
        {4, 3, '+', "4+3", 3},  {9, 5, '-', "9-5", 3}, {3, 4, '*', "3x4", 3}, {12, 3, '/', "12\u00F73", 4},
        {12, -1, 'm', "12", 2}, {6, -1, 'f', "6", 1},  {7, -1, 'p', "7", 1},  {0, 5, '+', "0+5", 3},
        {-1, -1, 'i', "", 0},   {-1, 4, '+', "", 0},   {5, 5, 'z', "", 0},
    };
    for (const auto& c : cases) {
        const auto made = equation(c.num1, c.num2, c.op);
        EXPECT_EQ(made->description(), c.shown) << c.op;
        EXPECT_EQ(made->length(), c.length) << c.shown;
    }
}

TEST(EquationTest, IntAnswerReadsDecimalTextAndZeroOtherwise)
{
    // Trailing letters make "7x" read as 0, while "3.5" reads as 3.
    const std::vector<std::pair<std::string, int>> cases{{"12", 12}, {"-1", -1}, {"0", 0},  {"abc", 0},
                                                         {"", 0},    {"7x", 0},  {"3.5", 3}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(equation(1, 1, '+', text)->intAnswer(), value) << text;
    }
}

TEST(EquationTest, FormatFillsNumbersInOrderAndSkipsAMissingSecond)
{
    EXPECT_EQ(Equation::format("%d/%d", 12, 3), "12/3");
    EXPECT_EQ(Equation::format("%d", 12, std::nullopt), "12");
    // A missing second number keeps the literal text after the first %d, so "%d+%d" becomes "12+".
    EXPECT_EQ(Equation::format("%d+%d", 12, std::nullopt), "12+");
    EXPECT_EQ(Equation::format("", -1, -1), "");
}

TEST(EquationGeneratorResponseTest, CombinedAnswersAreDistinctSortedAsTextAndHideMinusOne)
{
    EquationGeneratorResponse response;
    // Duplicates are dropped and the rest are sorted as text, so "12" comes before "5"; the values
    // are joined with " OR ".
    response.addAnswers({5, 12, 5});
    EXPECT_EQ(response.getAllCombinedAnswers(), "12 OR 5");

    EquationGeneratorResponse prime;
    // The value -1 is hidden, so a board whose only answer is -1 shows the same empty text as a
    // response with no answers.
    prime.addAnswers({-1});
    EXPECT_EQ(prime.getAllCombinedAnswers(), "");
    EXPECT_EQ(EquationGeneratorResponse().getAllCombinedAnswers(), "");
}

TEST(EquationGeneratorResponseTest, CorrectEquationsKeepBoardOrder)
{
    EquationGeneratorResponse response;
    response.equations() = {equation(1, 1, '+', "2", true), equation(1, 2, '+', "3"), equation(2, 2, '+', "4", true)};
    const auto correct = response.getCorrectEquations();
    ASSERT_EQ(correct.size(), 2u);
    EXPECT_EQ(correct[0]->description(), "1+1");
    EXPECT_EQ(correct[1]->description(), "2+2");
}

TEST(EquationGeneratorResponseTest, MergeAppendsAnswersAndEquationsAndSumsSummariesOfOneSkillType)
{
    EquationGeneratorResponse first;
    first.addAnswers({7});
    first.equations().push_back(equation(3, 4, '+', "7", true));
    // The last two constructor arguments are the correct and wrong counts, as the merged totals
    // 3+1=4 and 2+4=6 show.
    first.equationsSummaries().push_back(
        std::make_shared<EquationSummary>(nullptr, std::vector<int>{7}, std::vector<int>{7}, nullptr, 3, 2));
    EquationGeneratorResponse second;
    second.addAnswers({7});
    second.equations().push_back(equation(1, 1, '+', "2"));
    const auto dropped =
        std::make_shared<EquationSummary>(nullptr, std::vector<int>{7}, std::vector<int>{7}, nullptr, 1, 4);
    second.equationsSummaries().push_back(dropped);

    first.mergeFrom(second);

    // Answers are appended without removing duplicates.
    EXPECT_EQ(first.answers(), (std::vector<std::string>{"7", "7"}));
    ASSERT_EQ(first.equations().size(), 2u);
    EXPECT_EQ(first.equations()[1]->description(), "1+1");
    ASSERT_EQ(first.equationsSummaries().size(), 1u);
    // The merged summary is not the second response's object.
    EXPECT_NE(first.equationsSummaries()[0], dropped);
    EXPECT_EQ(first.equationsSummaries()[0]->totalCorrectAnswers(), 4);
    EXPECT_EQ(first.equationsSummaries()[0]->totalWrongAnswers(), 6);
}

TEST(EquationGeneratorResponseTest, ShuffleMakesHalfTheCountPlusOneSwapsOfDrawnPlaces)
{
    EquationGeneratorResponse response;
    for (int i = 0; i < 4; ++i) {
        response.equations().push_back(equation(i, 0, '+'));
    }
    // Three swaps: (0 3), (1 1), (2 0).
    ScriptedDraws draws({0, 3, 1, 1, 2, 0});
    response.randomizeEquations(draws);
    std::vector<int> order;
    for (const auto& made : response.equations()) {
        order.push_back(made->num1());
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 0}));
    // All six scripted draws are used, and no extra draw is asked.
    EXPECT_EQ(draws.remaining(), 0u);
    for (const auto& bounds : draws.bounds()) {
        EXPECT_EQ(bounds, std::make_pair(0, 3));
    }

    EquationGeneratorResponse empty;
    ScriptedDraws none;
    // An empty board asks for no draws at all.
    empty.randomizeEquations(none);
    EXPECT_TRUE(none.bounds().empty());
}

} // namespace
} // namespace quorvane
