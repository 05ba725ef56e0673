/*
 * Checks how a play's equations are split between the skill type under test and the parallel skill
 * types chosen to share its board, and how those candidates are searched for. Each test records
 * learner summaries on the reference data that SetUp builds and saves them. It then either asks
 * the shared DefaultSkillTypeFetchingStrategy for a decision or calls StudentSkillSummaryQueries
 * directly. A separate plain test covers which answers SkillTypeValues::isValidAnswer accepts.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "EquationStoreFixture.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/SkillTypeMultiple.h"
#include "equations/DefaultSkillTypeFetchingStrategy.h"
#include "equations/SkillTypeValues.h"
#include "equations/StudentSkillSummaryQueries.h"
#include "equations/generators/EquationGenerationError.h"
#include "equations/generators/EquationGenerators.h"

namespace quorvane {
namespace {

// Addition skill types of two domains and two topic categories; the skill
// type under test (10, sequence 1) always asks for the answer 7.
class SkillTypeChoiceTest : public EquationStoreFixture {
protected:
    // Topics 1 and 2 share domain 1 and ADD but differ in their last code, the subcategory. Topic
    // 3 is the same pair in domain 2, and topic 4 is MUL in domain 1. Only topic 1 (Equal To,
    // subtype 1) and topic 3 (Less Than, subtype 5) get a prompt.
    void SetUp() override
    {
        EquationStoreFixture::SetUp();
        const auto numbers = domain(1);
        const auto others = domain(2);
        topics = {topic(1, numbers, "ADD", "A"), topic(2, numbers, "ADD", "B"), topic(3, others, "ADD", "A"),
                  topic(4, numbers, "MUL", "M")};
        // Skill i+1 belongs to topic i+1, so a topic number also picks the skill.
        for (int i = 0; i < 4; ++i) {
            skills.push_back(skill(i + 1, topics[static_cast<std::size_t>(i)]));
        }
        equalTo = resultType(1, "EQ");
        prompt(1, topics[0], resultSubType(1, 1, equalTo), "Equal To");
        prompt(2, topics[2], resultSubType(2, 5, equalTo), "Less Than");
    }

    // Skill type 10 at sequence 1 of topic 1. maxParallelSkillTypes sets how many other skill
    // types may share its board: 0 leaves none in the tests below.
    std::shared_ptr<SkillType> tested(int maxParallelSkillTypes)
    {
        Ranges ranges;
        // Pinning both ends to 7 makes the tested skill type ask only 7, the answer every decision
        // entry must carry.
        ranges.minAnswer = ranges.maxAnswer = 7;
        ranges.maxParallelSkillTypes = maxParallelSkillTypes;
        return skillType<SkillTypeAddition>(10, skills[0], 1, ranges);
    }

    // An addition skill type of topic 1 to 4 answering 0 to 20.
    std::shared_ptr<SkillType> candidate(int id, int topicNumber, int sequence, Ranges ranges = {})
    {
        // topicNumber is 1-based and must lie in 1 to 4 to index skills.
        return skillType<SkillTypeAddition>(id, skills[static_cast<std::size_t>(topicNumber - 1)], sequence, ranges);
    }

    std::shared_ptr<Student> learner(int id)
    {
        auto row = student(id);
        // Every learner gets the EQ result type switched on.
        resultTypeSwitch(row, equalTo, true);
        return row;
    }

    static std::vector<int> ids(const std::vector<std::shared_ptr<SkillType>>& skillTypes)
    {
        std::vector<int> result;
        for (const auto& skillType : skillTypes) {
            // A skill type without an id shows as 0. The input order is kept so tests can check
            // ordering.
            result.push_back(skillType->entityId().value_or(0));
        }
        return result;
    }

    // (skill type id, count) of each entry of the play's decision.
    std::vector<std::pair<int, int>> shares(int studentId, int totalEquations)
    {
        // Each call makes a fresh generator set but uses the one shared strategy instance.
        const auto decision = DefaultSkillTypeFetchingStrategy::getSharedInstance()->fetchSkillTypesTestingDetailsFor(
            studentId, totalEquations, EquationGenerators::createGenerators());
        std::vector<std::pair<int, int>> result;
        for (const auto& details : decision.skillTypes()) {
            // Every entry must carry only the answer 7, and the decision must use subtype 1.
            EXPECT_EQ(details.answers(), std::vector<int>{7});
            result.emplace_back(details.skillType()->entityId().value_or(0), details.count());
        }
        EXPECT_EQ(decision.topicResultSubType()->entityId(), 1);
        return result;
    }

    std::vector<std::shared_ptr<Topic>> topics;
    std::vector<std::shared_ptr<Skill>> skills;
    std::shared_ptr<ResultType> equalTo;
};

TEST_F(SkillTypeChoiceTest, ParallelSkillTypesShareTheBoardAndFinishedOnesGetHalf)
{
    const auto maya = learner(1);
    summary(maya, tested(2));
    summary(maya, candidate(20, 2, 2));
    summary(maya, candidate(21, 2, 3), RecordStatus::COMPLETED);
    save();
    // The expected numbers fit 20 / 3 = 6 for unfinished 20, half of that, 3, for finished 21, and
    // the remaining 11 for tested 10. Parallel entries come first and the tested one last.
    EXPECT_EQ(shares(1, 20), (std::vector<std::pair<int, int>>{{20, 6}, {21, 3}, {10, 11}}));
    // Fewer equations than skill types: every parallel share is 0.
    EXPECT_EQ(shares(1, 2), (std::vector<std::pair<int, int>>{{20, 0}, {21, 0}, {10, 2}}));
}

TEST_F(SkillTypeChoiceTest, NoParallelSkillTypeLeavesTheWholeBoardToTheTestedOne)
{
    const auto maya = learner(1);
    summary(maya, tested(0));
    summary(maya, candidate(20, 2, 2));
    const auto leo = learner(2);
    auto one = tested(1);
    // Leo's single parallel place still goes to 21 although it is finished.
    summary(leo, one);
    summary(leo, candidate(21, 2, 3), RecordStatus::COMPLETED);
    save();
    // With no parallel places, Maya's candidate 20 is ignored and 10 takes all 20 equations.
    EXPECT_EQ(shares(1, 20), (std::vector<std::pair<int, int>>{{10, 20}}));
    // A finished parallel skill type with a share of 1 gets 0.
    EXPECT_EQ(shares(2, 2), (std::vector<std::pair<int, int>>{{21, 0}, {10, 2}}));
}

TEST_F(SkillTypeChoiceTest, CandidatesOfEqualSequenceComeInEntityIdOrder)
{
    const auto maya = learner(1);
    const auto underTest = tested(2);
    summary(maya, underTest);
    // 31 is recorded before 30, so the expected order comes from the ids, not from the order of
    // insertion.
    summary(maya, candidate(31, 2, 5));
    summary(maya, candidate(30, 2, 5));
    save();
    EXPECT_EQ(ids(StudentSkillSummaryQueries::findMatchingSkillTypesFor(1, underTest, 7, 2)),
              (std::vector<int>{30, 31}));
}

TEST_F(SkillTypeChoiceTest, ABoardOfTheTestedSubcategoryOnlyGivesUpItsLastPlace)
{
    // With two places, 40 of the tested subcategory takes the first. The unfinished 41 of the same
    // subcategory is passed over for the second place, which goes to another subcategory or stays
    // empty.
    const auto underTest = tested(2);
    const auto ownFirst = candidate(40, 1, 2);
    const auto ownSecond = candidate(41, 1, 3);
    const auto finishedOther = candidate(42, 2, 4);
    const auto finishedOwn = candidate(43, 1, 4);
    const auto laterOther = candidate(44, 2, 9);
    // Maya: a finished candidate of another subcategory takes the place.
    const auto maya = learner(1);
    for (const auto& skillType : {underTest, ownFirst, ownSecond}) {
        summary(maya, skillType);
    }
    summary(maya, finishedOther, RecordStatus::COMPLETED);
    // Leo: only the pass over other subcategories finds one.
    const auto leo = learner(2);
    for (const auto& skillType : {underTest, ownFirst, ownSecond, laterOther}) {
        summary(leo, skillType);
    }
    // 43 is finished but of the tested subcategory, so it cannot take the last place; 44 at
    // sequence 9 does.
    summary(leo, finishedOwn, RecordStatus::COMPLETED);
    // Ada: there is none; the place stays empty.
    const auto ada = learner(3);
    for (const auto& skillType : {underTest, ownFirst, ownSecond}) {
        summary(ada, skillType);
    }
    save();

    EXPECT_EQ(ids(StudentSkillSummaryQueries::findMatchingSkillTypesFor(1, underTest, 7, 2)),
              (std::vector<int>{40, 42}));
    EXPECT_EQ(ids(StudentSkillSummaryQueries::findMatchingSkillTypesFor(2, underTest, 7, 2)),
              (std::vector<int>{40, 44}));
    // Ada's list holds one id although two places are allowed.
    EXPECT_EQ(ids(StudentSkillSummaryQueries::findMatchingSkillTypesFor(3, underTest, 7, 2)), (std::vector<int>{40}));
}

TEST_F(SkillTypeChoiceTest, ParallelSearchStaysInTheDomainCategoryAndAnswerRange)
{
    const auto maya = learner(1);
    const auto underTest = tested(4);
    summary(maya, underTest);
    summary(maya, candidate(50, 3, 2)); // another domain
    summary(maya, candidate(51, 4, 2)); // another category
    summary(maya, candidate(52, 2, 2), RecordStatus::NOT_STARTED, false); // switched off
    Ranges above7;
    above7.minAnswer = 10;
    summary(maya, candidate(53, 2, 2, above7)); // 7 out of its range
    save();
    // Even with four places free, each candidate is shut out on its own ground, so nothing is
    // found.
    EXPECT_TRUE(StudentSkillSummaryQueries::findMatchingSkillTypesFor(1, underTest, 7, 4).empty());
}

TEST_F(SkillTypeChoiceTest, TheLowestUnfinishedSequenceIsSoughtInEnabledDomainsOnly)
{
    const auto underTest = tested(0);
    const auto elsewhere = candidate(60, 3, 5);
    const auto maya = learner(1);
    summary(maya, underTest);
    summary(maya, elsewhere);
    // Maya has domain 1 off and domain 2 on, so 60 at sequence 5 is found ahead of 10 at sequence
    // 1.
    domainSwitch(maya, Domain::findByEntityId(1, context), false);
    domainSwitch(maya, Domain::findByEntityId(2, context), true);
    // No domain switched on: every domain counts.
    const auto leo = learner(2);
    summary(leo, underTest);
    summary(leo, elsewhere);
    domainSwitch(leo, Domain::findByEntityId(1, context), false);
    save();
    EXPECT_EQ(StudentSkillSummaryQueries::findMinSkillTypeYetToBeCompletedBy(1)->entityId(), 60);
    // Leo's lone switched-off domain 1 does not shut it out, so the lowest sequence, 10, is found.
    EXPECT_EQ(StudentSkillSummaryQueries::findMinSkillTypeYetToBeCompletedBy(2)->entityId(), 10);
}

TEST_F(SkillTypeChoiceTest, APlayThatCannotBeDecidedRaisesAGenerationError)
{
    // Learner 1 has no summaries at all, and that play cannot be decided either.
    learner(1);
    // A multiples skill type asked "Less Than": no generator serves it.
    const auto leo = learner(2);
    summary(leo, skillType<SkillTypeMultiple>(70, skills[2], 1));
    save();
    auto& strategy = *DefaultSkillTypeFetchingStrategy::getSharedInstance();
    const auto generators = EquationGenerators::createGenerators();
    EXPECT_THROW(strategy.fetchSkillTypesTestingDetailsFor(1, 20, generators), EquationGenerationError);
    EXPECT_THROW(strategy.fetchSkillTypesTestingDetailsFor(2, 20, generators), EquationGenerationError);
}

TEST(SkillTypeValuesTest, AnswersThatSuitASkillTypeSharingTheBoard)
{
    SkillTypeValues multiplication;
    multiplication.kind = SkillTypeKind::Multiplication;
    multiplication.minAnswer = 0;
    multiplication.maxAnswer = 50;
    multiplication.correctMultiplier = 5;
    // With multiplier 5 and answers 0 to 50, 35 passes, 36 is no multiple of 5 and 55 lies past
    // 50. With multiplier 0 only 0 passes.
    EXPECT_TRUE(multiplication.isValidAnswer(35));
    EXPECT_FALSE(multiplication.isValidAnswer(36));
    EXPECT_FALSE(multiplication.isValidAnswer(55));
    multiplication.correctMultiplier = 0;
    EXPECT_TRUE(multiplication.isValidAnswer(0));
    EXPECT_FALSE(multiplication.isValidAnswer(5));

    SkillTypeValues prime;
    prime.kind = SkillTypeKind::Prime;
    prime.maxAnswer = 50;
    // The prime kind accepts -1 and rejects 7 even though 7 lies within maxAnswer.
    EXPECT_TRUE(prime.isValidAnswer(-1));
    EXPECT_FALSE(prime.isValidAnswer(7));

    SkillTypeValues addition;
    addition.kind = SkillTypeKind::Addition;
    addition.minAnswer = 3;
    addition.maxAnswer = 9;
    // Addition bounds are inclusive at both ends.
    EXPECT_TRUE(addition.isValidAnswer(3));
    EXPECT_TRUE(addition.isValidAnswer(9));
    EXPECT_FALSE(addition.isValidAnswer(2));
}

} // namespace
} // namespace quorvane
