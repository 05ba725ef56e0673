/*
 * Checks the queries and updates on a learner's scene, level, candy, grade and switch rows against
 * a seeded store. SetUp builds a seed of five scenes, stored out of story order, and two grades,
 * then starts the store. Each test adds learners through addLearner or direct creation and saves.
 * It then calls the static queries, which read the current store without being handed a context.
 * Tests that call restartStore expect only saved changes to survive, so they show which calls save
 * on their own.
 */
#include <gtest/gtest.h>

#include "data/model/Domain.h"
#include "data/model/Grade.h"
#include "data/model/RecordStatus.h"
#include "data/model/ResultType.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentLevel.h"
#include "data/model/StudentResultType.h"
#include "data/model/StudentScene.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

// The story of the seed: name, type, world, sequence.
struct SceneRow {
    const char* name;
    const char* type;
    const char* world;
    int sequence;
};
// Kept in story order: sequences rise 10 to 50, the first three scenes are in world w1 and the
// last two in w2. The board scenes (VortleScene) are the 2nd, 4th and 5th.
const std::vector<SceneRow> kStory = {
    {"intro", "StoryScene", "w1", 10},   {"board1", "VortleScene", "w1", 20}, {"map1", "MapScene", "w1", 30},
    {"board2", "VortleScene", "w2", 40}, {"board3", "VortleScene", "w2", 50},
};

class StudentSceneTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        // The seed must exist before startStore. The loop runs from the last row down, yet gives
        // row i the id i + 1, so intro still has id 1.
        buildSeed([](const auto& context) {
            // Stored out of story order on purpose.
            for (int i = static_cast<int>(kStory.size()) - 1; i >= 0; --i) {
                auto scene = Scene::createManagedObjectInContext(context);
                scene->setEntityId(i + 1);
                scene->setName(kStory[i].name);
                scene->setType(kStory[i].type);
                scene->setWorld(kStory[i].world);
                scene->setSequence(kStory[i].sequence);
            }
            // Grades 1 and 2 get codes G1 and G2; the grade test uses 99 as a grade that does not
            // exist.
            for (int i = 1; i <= 2; ++i) {
                auto grade = Grade::createManagedObjectInContext(context);
                grade->setEntityId(i);
                grade->setCode("G" + std::to_string(i));
            }
        });
        // Kept for addLearner and the checks; tests reassign it after restartStore.
        context = startStore();
    }

    // A learner with one scene row per scene, in story order, with the given
    // statuses and attempts.
    void addLearner(std::int32_t studentId, const std::vector<const char*>& statuses, int attempts = 1)
    {
        auto student = Student::createManagedObjectInContext(context);
        student->setEntityId(studentId);
        student->setLogin("learner" + std::to_string(studentId));
        student->setTotalCandies(0);
        // Sorted by sequence, so index i is story position i whatever the storage order. statuses
        // is indexed without a bounds check, so it needs one entry per scene, five here.
        const auto scenes =
            Scene::fetchWithPredicate(std::nullopt, SortDescriptor(key(Scene::Attributes::sequence)), context, 0);
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            auto row = StudentScene::createManagedObjectInContext(context);
            // Learner n gets row ids n*100 to n*100+4; learner 1's largest, 104, is what the
            // bootstrap test numbers after.
            row->setEntityId(studentId * 100 + static_cast<std::int32_t>(i));
            row->setStudent(student);
            row->setScene(scenes[i]);
            row->setStatus(statuses[i]);
            // Attempts grow with story position: a base of 1 gives 1 to 5, a base of 10 gives 10
            // to 50.
            row->setAttempts(attempts * static_cast<int>(i + 1));
        }
        auto level = StudentLevel::createManagedObjectInContext(context);
        level->setEntityId(studentId);
        level->setStudent(student);
        // The level is the id plus one, so learner 2 is at level 3.
        level->setCurrentLevel(studentId + 1);
        // ASSERT_TRUE in a helper only leaves the helper on failure; the calling test keeps
        // running.
        ASSERT_TRUE(context->save());
    }

    static std::string currentSceneName(std::int32_t studentId, const std::shared_ptr<ManagedObjectContext>& context)
    {
        auto current = StudentScene::getCurrentSceneFor(studentId, context);
        // "none" means no current row was found; "?" means the scene has no name.
        return current ? current->scene()->name().value_or("?") : "none";
    }

    static std::vector<std::string> names(const std::vector<std::shared_ptr<StudentScene>>& rows)
    {
        std::vector<std::string> result;
        for (const auto& row : rows) {
            result.push_back(row->scene()->name().value_or("?"));
        }
        return result;
    }

    std::shared_ptr<ManagedObjectContext> context;
};

// One-letter aliases so each status list reads as a row of five scenes.
constexpr const char* N = RecordStatus::NOT_STARTED;
constexpr const char* P = RecordStatus::IN_PROGRESS;
constexpr const char* C = RecordStatus::COMPLETED;

TEST_F(StudentSceneTest, TheCurrentSceneIsTheFirstUnfinishedOneElseTheLast)
{
    addLearner(1, {N, N, N, N, N});
    // Learner 2's first unfinished scene is the in-progress fourth, board2.
    addLearner(2, {C, C, C, P, N});
    addLearner(3, {C, C, C, C, C});
    // A completed scene after an unfinished one does not matter: the first non-completed scene in
    // sequence order, board1, wins.
    addLearner(4, {C, N, C, C, C});
    EXPECT_EQ(currentSceneName(1, context), "intro");
    EXPECT_EQ(currentSceneName(2, context), "board2");
    EXPECT_EQ(currentSceneName(3, context), "board3");
    EXPECT_EQ(currentSceneName(4, context), "board1");
    // An unknown learner has no rows at all.
    EXPECT_EQ(currentSceneName(9, context), "none");
}

TEST_F(StudentSceneTest, EarlierBoardScenesOfTheStoryAndOfTheCurrentWorld)
{
    // The current scene is board3, so the earlier boards are board1 and board2; only board2 shares
    // board3's world w2.
    addLearner(1, {C, C, C, C, P});
    EXPECT_EQ(names(StudentScene::getPreviousScenesFor(1)), (std::vector<std::string>{"board1", "board2"}));
    EXPECT_EQ(names(StudentScene::getPreviousScenesFromSameWorldFor(1)), std::vector<std::string>{"board2"});
    addLearner(2, {N, N, N, N, N});
    EXPECT_TRUE(StudentScene::getPreviousScenesFor(2).empty());
    EXPECT_TRUE(StudentScene::getPreviousScenesFor(9).empty());
}

TEST_F(StudentSceneTest, AttemptsAreSummedOverTheScenesOfAType)
{
    addLearner(1, {N, N, N, N, N}, 1);
    addLearner(2, {N, N, N, N, N}, 10);
    // Board scenes are the 2nd, 4th and 5th: 2 + 4 + 5 attempts.
    EXPECT_EQ(StudentScene::fetchCountOfAttemptsFor(1, "VortleScene"), 11);
    // map1 is the third scene, so with a base of 10 it has 30 attempts.
    EXPECT_EQ(StudentScene::fetchCountOfAttemptsFor(2, "MapScene"), 30);
    EXPECT_EQ(StudentScene::fetchCountOfAttemptsFor(1, "NoSuchScene"), 0);
    EXPECT_EQ(StudentScene::fetchCountOfAttemptsFor(9, "VortleScene"), 0);
    // Without a type every row counts: 1 + 2 + 3 + 4 + 5.
    EXPECT_EQ(StudentScene::fetchCountOfAttemptsFor(1), 15);
    EXPECT_EQ(StudentScene::fetchCountOfAttemptsFor(9), 0);
}

TEST_F(StudentSceneTest, StatusChangesAndStoryResetAreSavedAtOnce)
{
    addLearner(1, {C, C, P, N, N});
    addLearner(2, {C, C, C, C, C});
    // map1 was the in-progress scene; once it is completed the first unfinished scene is board2.
    // hasChanges being false shows the update saved.
    StudentScene::updateStatusFor(1, "map1", C);
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(currentSceneName(1, context), "board2");

    // An unknown scene changes nothing, but the save still runs.
    Student::findByEntityId(2)->setTotalCandies(7);
    StudentScene::updateStatusFor(1, "nowhere", C);
    EXPECT_FALSE(context->hasChanges());

    // The restart shows the reset was saved. Learner 1 returns to intro while learner 2's rows
    // stay completed.
    StudentScene::resetStoryProgress(1);
    context = restartStore();
    EXPECT_EQ(currentSceneName(1, context), "intro");
    EXPECT_EQ(currentSceneName(2, context), "board3");
    EXPECT_EQ(StudentScene::fetchCountOfAttemptsFor(1, "StoryScene"), 1) << "attempts stay";
    EXPECT_EQ(Student::findByEntityId(2)->totalCandies(), 7);
}

TEST_F(StudentSceneTest, LevelCandiesAndGradeOfALearner)
{
    addLearner(1, {N, N, N, N, N});
    addLearner(2, {N, N, N, N, N});
    EXPECT_EQ(StudentLevel::getLevelFor(2)->currentLevel(), 3);
    EXPECT_EQ(StudentLevel::getLevelFor(9), nullptr);

    // The change is queued rather than applied; runDueJobs runs it and it is then saved.
    Student::updateCandiesCountFor(1, 12);
    EXPECT_EQ(Student::findByEntityId(1)->totalCandies(), 0) << "applied when the main queue runs";
    runDueJobs();
    EXPECT_EQ(Student::findByEntityId(1)->totalCandies(), 12);
    EXPECT_FALSE(context->hasChanges());

    // Returns the learner, now holding grade G2. An unknown grade id clears the grade, and an
    // unknown learner gives null.
    auto learner = Student::updateGradeForStudent(1, 2);
    ASSERT_TRUE(learner);
    EXPECT_EQ(learner->grade()->code(), "G2");
    EXPECT_EQ(Student::updateGradeForStudent(1, 99)->grade(), nullptr) << "no such grade: no grade";
    EXPECT_EQ(Student::updateGradeForStudent(9, 1), nullptr);
    context = restartStore();
    // The last update, with grade 99, was saved, so the grade is still empty after the restart.
    EXPECT_EQ(Student::findByEntityId(1)->grade(), nullptr);
    EXPECT_EQ(Student::findByEntityId(1)->totalCandies(), 12);
}

TEST_F(StudentSceneTest, SwitchRowsAreListedByTheirTargetAndSwitchedOneByOne)
{
    // Both switch entities behave alike; domains and result types are made
    // in reverse id order to show the sort.
    auto student = Student::createManagedObjectInContext(context);
    student->setEntityId(1);
    for (int i = 3; i >= 1; --i) {
        auto domain = Domain::createManagedObjectInContext(context);
        domain->setEntityId(i);
        auto domainSwitch = StudentDomain::createManagedObjectInContext(context);
        domainSwitch->setEntityId(10 + i);
        domainSwitch->setDomain(domain);
        domainSwitch->setStudent(student);
        domainSwitch->setIsEnabled(true);
        auto resultType = ResultType::createManagedObjectInContext(context);
        resultType->setEntityId(i);
        auto typeSwitch = StudentResultType::createManagedObjectInContext(context);
        typeSwitch->setEntityId(20 + i);
        typeSwitch->setResultType(resultType);
        typeSwitch->setStudent(student);
        typeSwitch->setIsEnabled(i == 1);
    }
    ASSERT_TRUE(context->save());

    // Ordered by the target's id: domain 1 comes first even though it was made last.
    auto domains = StudentDomain::findByStudentId(1);
    ASSERT_EQ(domains.size(), 3u);
    EXPECT_EQ(domains[0]->domain()->entityId(), 1);
    EXPECT_EQ(domains[2]->domain()->entityId(), 3);
    auto types = StudentResultType::findByStudentId(1);
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0]->isEnabled(), true);
    EXPECT_EQ(types[1]->isEnabled(), false);
    EXPECT_TRUE(StudentDomain::findByStudentId(2).empty());

    // Looked up by the switch row's own id: 12 is domain 2's switch and 22 is result type 2's. The
    // unknown id 99 changes nothing and does not fail.
    StudentDomain::updateIsEnabledFor(12, false);
    StudentResultType::updateIsEnabledFor(22, true);
    StudentResultType::updateIsEnabledFor(99, true);
    context = restartStore();
    EXPECT_EQ(StudentDomain::findByEntityId(12)->isEnabled(), false);
    EXPECT_EQ(StudentResultType::findByEntityId(22)->isEnabled(), true);
}

TEST_F(StudentSceneTest, ANewLearnersRowsAreNumberedInCreationOrder)
{
    for (int i = 1; i <= 3; ++i) {
        auto domain = Domain::createManagedObjectInContext(context);
        domain->setEntityId(4 - i);
        auto resultType = ResultType::createManagedObjectInContext(context);
        resultType->setEntityId(4 - i);
        // Ids run 3, 2, 1 while codes run GT1, EQ, GT3, so EQ is result type 2.
        resultType->setCode(i == 2 ? "EQ" : "GT" + std::to_string(i));
    }
    // Learner 1 brings scene rows 100 to 104 and level row 1 before learner 2 is bootstrapped.
    addLearner(1, {C, C, C, C, C});
    auto student = Student::createManagedObjectInContext(context);
    student->setEntityId(2);
    ASSERT_TRUE(context->save());

    StudentScene::bootstrapForStudent(2);
    StudentLevel::bootstrapForStudent(2);
    StudentDomain::bootstrapForStudent(2);
    StudentResultType::bootstrapForStudent(2);
    // The bootstrap calls alone leave their rows unsaved, so this save commits them.
    ASSERT_TRUE(context->save());

    // Sorting by row id yet getting story order shows the rows were created in sequence order.
    const auto scenes =
        StudentScene::fetchWithPredicate(key(StudentScene::Relationships::student, Student::kEntityIdAttribute) == 2,
                                         SortDescriptor(key(StudentScene::kEntityIdAttribute)), context, 0);
    EXPECT_EQ(names(scenes), (std::vector<std::string>{"intro", "board1", "map1", "board2", "board3"}));
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(scenes[i]->entityId(), 105 + static_cast<int>(i)) << "after learner 1's largest id, 104";
        EXPECT_EQ(scenes[i]->status(), RecordStatus::NOT_STARTED);
        EXPECT_EQ(scenes[i]->attempts(), 0);
    }
    const auto level = StudentLevel::getLevelFor(2);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->entityId(), 2);
    EXPECT_EQ(level->currentLevel(), 1);
    EXPECT_EQ(level->totalPoints(), 0);
    const auto domains = StudentDomain::findByStudentId(2);
    ASSERT_EQ(domains.size(), 3u);
    for (std::size_t i = 0; i < domains.size(); ++i) {
        // No domain switches existed before, so numbering starts at 1.
        EXPECT_EQ(domains[i]->entityId(), 1 + static_cast<int>(i));
        EXPECT_EQ(domains[i]->isEnabled(), true);
    }
    const auto types = StudentResultType::findByStudentId(2);
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0]->isEnabled(), false);
    // Sorted by result type id, index 1 is type 2, the only one with code EQ.
    EXPECT_EQ(types[1]->isEnabled(), true) << "only EQ";
    EXPECT_EQ(types[2]->isEnabled(), false);
}

} // namespace
} // namespace quorvane
