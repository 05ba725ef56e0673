/*
 * Checks the generator registry at two levels. A table fixes which of the 28 registry positions,
 * counted from 1, serves each skill-type kind and subtype. Store-backed tests then call
 * generateFor with a prompt id and a count and check the board it returns. Each board is judged
 * against PromptOracle, and its summaries against the board. A fixed fetching strategy shows how
 * two entries for one skill type are merged.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EquationStoreFixture.h"
#include "PromptOracle.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/SkillTypeFactor.h"
#include "data/model/SkillTypeMultiple.h"
#include "equations/Equation.h"
#include "equations/EquationSummary.h"
#include "equations/SkillTypeFetchingStrategy.h"
#include "equations/generators/BaseEquationGenerator.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "equations/generators/EquationGenerators.h"

namespace quorvane {
namespace {

TEST(EquationGeneratorsRegistryTest, EachKindAndSubtypeHasAtMostOneGeneratorAsListed)
{
    using K = SkillTypeKind;
    // Registry position (from 1) serving each kind, for the subtypes 1 to 6.
    const std::map<K, std::vector<int>> table{
        {K::Addition, {1, 2, 1, 2, 3, 4}},
        {K::AdditionWithMultipleOf, {5, 6, 5, 6, 7, 8}},
        {K::Subtraction, {9, 10, 9, 10, 11, 12}},
        {K::SubtractionByMultipleOf, {13, 14, 13, 14, 15, 16}},
        {K::Multiplication, {17, 18, 17, 18, 19, 20}},
        {K::Division, {21, 22, 21, 22, 23, 24}},
        {K::Multiple, {25, 0, 0, 0, 0, 0}},
        {K::Factor, {26, 0, 0, 0, 0, 0}},
        {K::Prime, {27, 28, 0, 0, 0, 0}},
    };
    const auto generators = EquationGenerators::createGenerators();
    // The size is checked first, so a registry that grew or shrank fails plainly before any table
    // position is read.
    ASSERT_EQ(generators.size(), 28u);
    for (const auto& [kind, positions] : table) {
        // Subtypes 0 and 7 lie outside the table and must find no generator. Subtypes 1 to 6 must
        // find exactly the listed one, so a second generator claiming the same pair also fails.
        for (int subType = 0; subType <= 7; ++subType) {
            std::vector<int> serving;
            for (std::size_t i = 0; i < generators.size(); ++i) {
                // A reference dynamic_cast throws std::bad_cast when the entry is not a
                // BaseEquationGenerator, and gtest reports that as a failure of this test.
                const auto& generator = dynamic_cast<const BaseEquationGenerator&>(*generators[i]);
                if (generator.canGenerateFor(kind, subType)) {
                    // Positions are stored from 1 so that 0 in the table can mean that no
                    // generator serves the pair.
                    serving.push_back(static_cast<int>(i) + 1);
                }
            }
            // Example: Subtraction subtype 5 reads positions[4], which is 11, so serving must be
            // {11}. Prime subtype 3 reads 0, so serving must be empty.
            const int expected = subType >= 1 && subType <= 6 ? positions[static_cast<std::size_t>(subType - 1)] : 0;
            EXPECT_EQ(serving, expected == 0 ? std::vector<int>{} : std::vector<int>{expected})
                << skillTypeKindName(kind) << " subtype " << subType;
        }
    }
}

// Addition skill types 10 (tested) and 20, a multiples skill type 30 of the
// same topic category, and a learner asked "Equal To" or "Less Than".
class EquationGeneratorsTest : public EquationStoreFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first because it starts the store and sets context, which every
        // helper below writes into.
        EquationStoreFixture::SetUp();
        const auto numbers = domain(1);
        const auto adding = topic(1, numbers, "ADD", "A");
        const auto other = topic(2, numbers, "ADD", "B");
        const auto equal = resultType(1, "EQ");
        const auto compare = resultType(2, "CMP");
        // The prompt ids 1 and 2 are the ones the tests pass to generateFor. Both prompts sit on
        // topic 1, with result subtype values 1 and 5.
        prompt(1, adding, resultSubType(1, 1, equal), "Equal To");
        prompt(2, adding, resultSubType(2, 5, compare), "Less Than");
        // Only skill type 10 gets these ranges: answers from 5 to 15 and at most 2 parallel skill
        // types. The other two keep the Ranges defaults.
        Ranges ranges;
        ranges.minAnswer = 5;
        ranges.maxAnswer = 15;
        ranges.maxParallelSkillTypes = 2;
        // The skill behind skill type 10 asks 40 percent correct answers per play, against the
        // helper's default of 50 for the others.
        tested = skillType<SkillTypeAddition>(10, skill(1, adding, 40), 1, ranges);
        sharing = skillType<SkillTypeAddition>(20, skill(2, other), 2);
        multiples = skillType<SkillTypeMultiple>(30, skill(3, other), 3);
        maya = student(1);
        // Maya has only the EQ result type switched on and Leo only CMP, so each learner is
        // enabled for a different prompt.
        resultTypeSwitch(maya, equal, true);
        resultTypeSwitch(maya, compare, false);
        leo = student(2);
        resultTypeSwitch(leo, equal, false);
        resultTypeSwitch(leo, compare, true);
        // Every learner gets a summary for all three skill types, each NOT_STARTED and enabled by
        // the helper's defaults.
        for (const auto& learner : {maya, leo}) {
            summary(learner, tested);
            summary(learner, sharing);
            summary(learner, multiples);
        }
        // Rows are written only by this save, and the save fails the test if the store rejects
        // them.
        save();
    }

    // Checks every equation's arithmetic, and checks that each non-blank equation's correct flag
    // matches the oracle's verdict for the prompt prefix and the board's answers.
    static void expectBoardAnswersItsPrompt(const EquationGeneratorResponse& response)
    {
        std::vector<int> answers;
        for (const auto& text : response.answers()) {
            // std::stoi throws on answer text that is not a number, and gtest reports that as a
            // failure.
            answers.push_back(std::stoi(text));
        }
        const std::string prefix = response.topicResultSubType()->promptPrefix().value_or("");
        for (const auto& equation : response.equations()) {
            SCOPED_TRACE(prefix + " " + response.getAllCombinedAnswers() + ": " + equation->description());
            oracle::expectArithmetic(*equation);
            // Blank fillers carry -1 operands and no correct flag, so only real equations are
            // judged.
            if (equation->op() != Equation::BlankOperator) {
                EXPECT_EQ(equation->isCorrect(), oracle::answersPrefix(prefix, equation->intAnswer(), answers));
            }
        }
    }

    std::shared_ptr<SkillType> tested;
    std::shared_ptr<SkillType> sharing;
    std::shared_ptr<SkillType> multiples;
    std::shared_ptr<Student> maya;
    std::shared_ptr<Student> leo;
};

TEST_F(EquationGeneratorsTest, ABoardHoldsTheCountAskedForWithOneSummaryPerSkillType)
{
    EquationGenerators registry;
    // The counts run from a single equation up to 36, so both small and large boards are checked.
    for (const int count : {1, 12, 24, 36}) {
        const auto response = registry.generateFor(1, count);
        ASSERT_EQ(static_cast<int>(response->equations().size()), count);
        EXPECT_EQ(response->topicResultSubType()->entityId(), 1);
        expectBoardAnswersItsPrompt(*response);
        std::set<int> summarised;
        int correct = 0;
        int wrong = 0;
        for (const auto& summary : response->equationsSummaries()) {
            // The second member of insert's result is false when an id repeats, so two summaries
            // for one skill type fail here. An id that is not set counts as 0.
            EXPECT_TRUE(summarised.insert(summary->skillType()->entityId().value_or(0)).second);
            EXPECT_NE(summary->equationGenerator(), nullptr);
            correct += summary->totalCorrectAnswers();
            wrong += summary->totalWrongAnswers();
        }
        EXPECT_EQ(correct, static_cast<int>(response->getCorrectEquations().size()));
        // Blank fillers count in neither summary total, so the sum may fall short of the count but
        // never exceed it.
        EXPECT_LE(correct + wrong, count);
    }
}

TEST_F(EquationGeneratorsTest, ASkillTypeWithoutAGeneratorForThePromptLeavesItsShareToTheTestedOne)
{
    // "Less Than" has no multiples generator: its share goes to skill type 10.
    EquationGenerators registry;
    // Shares are drawn at random, so 20 plays are checked rather than one play that might skip
    // skill type 30 by chance.
    for (int play = 0; play < 20; ++play) {
        const auto response = registry.generateFor(2, 30);
        ASSERT_EQ(response->equations().size(), 30u);
        EXPECT_EQ(response->topicResultSubType()->entityId(), 2);
        expectBoardAnswersItsPrompt(*response);
        for (const auto& equation : response->equations()) {
            EXPECT_NE(equation->skillType()->entityId(), 30);
        }
    }
}

// Hands the registry a fixed decision.
class FixedStrategy : public SkillTypeFetchingStrategy {
public:
    explicit FixedStrategy(TopicResultSubTypeSkillTypes decision) : decision(std::move(decision)) {}
    // Ignores the prompt id, the count and the generator list, and always returns the stored
    // decision.
    TopicResultSubTypeSkillTypes
    fetchSkillTypesTestingDetailsFor(std::int32_t, int, const std::vector<std::shared_ptr<EquationGenerator>>&) override
    {
        return decision;
    }

private:
    TopicResultSubTypeSkillTypes decision;
};

TEST_F(EquationGeneratorsTest, TwoEntriesOfOneSkillTypeMergeIntoOneSummary)
{
    EquationGenerators registry;
    // The entries total 6 + 4 + 10 = 20, the count asked for below, and each entry has the single
    // answer 9.
    registry.setSkillTypeFetchingStrategy(std::make_shared<FixedStrategy>(TopicResultSubTypeSkillTypes(
        TopicResultSubType::findByEntityId(1, context),
        {SkillTypeTestingDetails(sharing, {9}, 6), SkillTypeTestingDetails(sharing, {9}, 4),
         SkillTypeTestingDetails(tested, {9}, 10)})));
    const auto response = registry.generateFor(1, 20);
    EXPECT_EQ(response->equations().size(), 20u);
    // One answer text is kept per entry, not per distinct value, so three entries give three "9"s.
    EXPECT_EQ(response->answers(), (std::vector<std::string>{"9", "9", "9"}));
    // One summary per skill type, whose counts are those of both entries.
    std::map<int, int> summarised;
    for (const auto& summary : response->equationsSummaries()) {
        summarised[summary->skillType()->entityId().value_or(0)] +=
            summary->totalCorrectAnswers() + summary->totalWrongAnswers();
    }
    std::map<int, int> onTheBoard;
    for (const auto& equation : response->equations()) {
        if (equation->op() != Equation::BlankOperator) {
            ++onTheBoard[equation->skillType()->entityId().value_or(0)];
        }
    }
    EXPECT_EQ(response->equationsSummaries().size(), 2u);
    // The summed totals per skill type must equal the non-blank equations on the board for that
    // skill type.
    EXPECT_EQ(summarised, onTheBoard);
    // More than 6 shows that the second entry's 4 equations also reached the board, beyond the
    // first entry's share.
    EXPECT_GT(onTheBoard[20], 6);
}

} // namespace
} // namespace quorvane
