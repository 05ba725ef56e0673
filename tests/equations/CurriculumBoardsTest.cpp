// Boards for learners of every grade of the curriculum the game ships: a
// learner of each grade works through every skill type switched on for it,
// first with the prompts of the result type a new learner has, then with
// the comparison prompts, and every board holds the number of equations
// asked for, each marked correct exactly when it answers the prompt.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PromptOracle.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/Grade.h"
#include "data/model/RecordStatus.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "data/model/StudentLevel.h"
#include "data/model/StudentResultType.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/TopicResultSubType.h"
#include "data/reference/SeedStoreBuilder.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/Equation.h"
#include "equations/StudentSkillSummaries.h"
#include "equations/StudentSkillSummaryQueries.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "equations/generators/EquationGenerators.h"
#include "equations/generators/PatternGenerator.h"
#include "platform/foundation/FileLocations.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

// Board sizes are used in turn by play index, so play 4 is back to 36.
constexpr int BoardSizes[] = {36, 24, 12, 30};

class CurriculumBoardsTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        std::vector<std::string> problems;
        // Builds the seed store from the shipped bundle. Any problems it reports are printed if
        // the build fails.
        ASSERT_TRUE(SeedStoreBuilder::build(QUORVANE_TEST_BUNDLE, seedPath(), &problems))
            << testing::PrintToString(problems);
        context = startStore();
        // Puts the shared summaries into the bootstrapper slot for the whole test. TearDown puts
        // nullptr back.
        SkillSummaryBootstrapper::slot.install(StudentSkillSummaries::getSharedInstance());
        // A fixed seed makes every random board the same on each run.
        QuorvaneRandom::getSharedInstance().seed(424242);
    }

    void TearDown() override
    {
        SkillSummaryBootstrapper::slot.install(nullptr);
        StoreTestFixture::TearDown();
    }

    // Plays until no enabled skill type is left unfinished, finishing the
    // tested one after each play; answers the skill types tested.
    std::set<int> playThroughEverySkillType(std::int32_t studentId)
    {
        std::set<int> tested;
        auto& registry = EquationGenerators::getSharedInstance();
        for (int play = 0;; ++play) {
            // The skill type is read before the board is made. When it is null, that last board is
            // still made and checked before the loop ends.
            const auto skillType = StudentSkillSummaryQueries::findMinSkillTypeYetToBeCompletedBy(studentId);
            const int count = BoardSizes[play % std::size(BoardSizes)];
            const auto response = registry.generateFor(studentId, count);
            EXPECT_EQ(static_cast<int>(response->equations().size()), count);
            expectBoardAnswersItsPrompt(*response);
            // The loop has no other exit, so stopping on the first failure keeps a broken run from
            // going round forever.
            if (!skillType || testing::Test::HasFailure()) {
                return tested;
            }
            tested.insert(skillType->entityId().value_or(0));
            // Marking the tested summary completed and saving it moves the next query on to the
            // next skill type.
            const auto summary = StudentSkillSummary::fetchUniqueWithPredicate(
                key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId
                    && key(StudentSkillSummary::Relationships::skillType, SkillType::kEntityIdAttribute)
                        == skillType->entityId(),
                context);
            summary->setStatus(std::string(RecordStatus::COMPLETED));
            EXPECT_TRUE(context->save());
        }
    }

    void resetProgressAndSwitchResultTypes(std::int32_t studentId)
    {
        const auto mine = key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId;
        const std::vector<SortDescriptor> unsorted;
        for (const auto& summary : StudentSkillSummary::fetchWithPredicate(mine, unsorted, context, 0)) {
            summary->setStatus(std::string(RecordStatus::NOT_STARTED));
        }
        for (const auto& row : StudentResultType::fetchWithPredicate(mine, unsorted, context, 0)) {
            // An unset flag counts as false and so turns on. Every result type the learner had off
            // is switched on, and every one they had on is switched off.
            row->setIsEnabled(!row->isEnabled().value_or(false));
        }
        ASSERT_TRUE(context->save());
    }

    static void expectBoardAnswersItsPrompt(const EquationGeneratorResponse& response)
    {
        std::vector<int> answers;
        for (const auto& text : response.answers()) {
            // std::stoi throws on any answer that is not a number, which fails the test.
            answers.push_back(std::stoi(text));
        }
        ASSERT_FALSE(answers.empty());
        const std::string prefix = response.topicResultSubType()->promptPrefix().value_or("");
        int correct = 0;
        for (const auto& equation : response.equations()) {
            SCOPED_TRACE(prefix + " " + response.getAllCombinedAnswers() + ": " + equation->description());
            oracle::expectArithmetic(*equation);
            // Blank-operator equations still have their arithmetic checked above, but they are
            // left out of the correctness count.
            if (equation->op() == Equation::BlankOperator) {
                continue;
            }
            EXPECT_EQ(equation->isCorrect(), oracle::answersPrefix(prefix, equation->intAnswer(), answers));
            correct += equation->isCorrect() ? 1 : 0;
        }
        // A board always has something to eat.
        EXPECT_GT(correct, 0) << prefix << " " << response.getAllCombinedAnswers();
    }

    std::shared_ptr<ManagedObjectContext> context;
};

TEST_F(CurriculumBoardsTest, EveryGradeGetsFullBoardsForEverySkillTypeAndPrompt)
{
    const auto grades = Grade::findAll();
    ASSERT_FALSE(grades.empty());
    for (const auto& grade : grades) {
        // A grade without a code is named "?".
        const std::string name = "Learner " + grade->code().value_or("?");
        SCOPED_TRACE(name);
        const auto learner =
            StudentFacade::getSharedInstance().createParentAndStudentIfRequired(name, grade->entityId().value_or(0));
        ASSERT_NE(learner, nullptr);
        const std::int32_t id = learner->entityId().value_or(0);
        const auto equalityPrompts = playThroughEverySkillType(id);
        EXPECT_FALSE(equalityPrompts.empty());
        resetProgressAndSwitchResultTypes(id);
        const auto comparisonPrompts = playThroughEverySkillType(id);
        // Comparing the two sets only makes sense when both passes ran to the end without failing.
        if (testing::Test::HasFailure()) {
            return;
        }
        // Switching the prompts must not change which skill types the learner goes through.
        EXPECT_EQ(equalityPrompts, comparisonPrompts);
    }
}

TEST_F(CurriculumBoardsTest, PatternsFollowTheLearnersLevelAndMode)
{
    const auto learner = StudentFacade::getSharedInstance().createParentAndStudentIfRequired("Ada", 1);
    ASSERT_NE(learner, nullptr);
    const std::int32_t id = learner->entityId().value_or(0);
    const auto level = StudentLevel::getLevelFor(id, context);
    ASSERT_NE(level, nullptr);
    // Level 7 yields 3 in story mode and 7 in practice mode. A learner with no level row yields 0
    // and 4.
    level->setCurrentLevel(7);
    ASSERT_TRUE(context->save());
    EXPECT_EQ(PatternGenerator::getLevelFor(id, PatternGenerator::StoryMode), 3);
    EXPECT_EQ(PatternGenerator::getLevelFor(id, PatternGenerator::PracticeMode), 7);
    // A learner without a level row is at level 0.
    EXPECT_EQ(PatternGenerator::getLevelFor(999, PatternGenerator::StoryMode), 0);
    EXPECT_EQ(PatternGenerator::getLevelFor(999, PatternGenerator::PracticeMode), 4);

    // The pattern files the game ships.
    FileLocations::setBundleRoot(QUORVANE_TEST_BUNDLE);
    PatternGenerator generator;
    for (const int rows : {4, 6}) {
        const auto* storyGroup = generator.choosePatternStudentLevelFor(id, PatternGenerator::StoryMode, rows);
        ASSERT_NE(storyGroup, nullptr);
        // The group picked for story mode may not need more than the learner's story level of 3.
        EXPECT_LE(storyGroup->minLevel(), 3);
        for (int i = 0; i < 10; ++i) {
            const auto pattern = generator.generateBoardPatternFor(id, PatternGenerator::PracticeMode, rows);
            ASSERT_NE(pattern, nullptr);
            // A practice pattern has one arrangement entry per requested row, and the board made
            // from it must hold exactly its total number of equations.
            EXPECT_EQ(pattern->arrangement().size(), static_cast<std::size_t>(rows));
            const auto response = EquationGenerators::getSharedInstance().generateFor(id, pattern->totalEquations());
            EXPECT_EQ(static_cast<int>(response->equations().size()), pattern->totalEquations());
        }
    }
}

} // namespace
} // namespace quorvane
