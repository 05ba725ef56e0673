// The villains a learner met on earlier boards, in the story and in the
// current world, and when a board scene counts as complete; both ask the
// board's level table, here a stand-in.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/services/LevelTable.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

// A level per act; any other act gets the default level.
class ActLevels : public LevelTable {
public:
    Level findStrategyFor(const StudentScene& row) const override
    {
        const auto scene = row.scene();
        const auto found = levels.find(scene ? scene->act().value_or("") : "");
        return found == levels.end() ? Level{"TikTok", 10} : found->second;
    }
    std::map<std::string, Level> levels = {
        {"A", {"Zazorare", 10}}, {"B", {"Treevil", 20}}, {"C", {"Hypno", 30}}, {"Quiet", {std::nullopt, 0}}};
};

struct StoryRow {
    const char* name;
    const char* type;
    const char* act;
    const char* world;
    int sequence;
};
// Stored in reverse story order, so store order is not story order.
const std::vector<StoryRow> kStoryRows = {
    {"intro", "StoryScene", "A", "Monster", 10},     {"boardA", "VortleScene", "A", "Monster", 20},
    {"map", "MapScene", "B", "Magic", 30},           {"quiet", "VortleScene", "Quiet", "Magic", 35},
    {"boardB", "VortleScene", "B", "Magic", 40},     {"boardC", "VortleScene", "C", "Magic", 50},
    {"end", "VortleScene", "Unlisted", "Magic", 60},
};

class StudentStoryTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed([](const auto& context) {
            for (int i = static_cast<int>(kStoryRows.size()) - 1; i >= 0; --i) {
                auto scene = Scene::createManagedObjectInContext(context);
                scene->setEntityId(i + 1);
                scene->setName(kStoryRows[i].name);
                scene->setType(kStoryRows[i].type);
                scene->setAct(kStoryRows[i].act);
                scene->setWorld(kStoryRows[i].world);
                scene->setSequence(kStoryRows[i].sequence);
            }
        });
        context = startStore();
        LevelTable::slot.install(table);
    }

    void TearDown() override
    {
        LevelTable::slot.install(nullptr);
        StoreTestFixture::TearDown();
    }

    // A new learner whose scenes before `current` are completed.
    std::shared_ptr<Student> learnerAt(std::int32_t id, const std::string& current, int candies = 0)
    {
        auto student = Student::createManagedObjectInContext(context);
        student->setEntityId(id);
        student->setTotalCandies(candies);
        EXPECT_TRUE(context->save());
        StudentScene::bootstrapForStudent(id);
        EXPECT_TRUE(context->save());
        for (const auto& row : rowsOf(id)) {
            if (row->scene()->name() == current) {
                break;
            }
            row->setStatus(RecordStatus::COMPLETED);
        }
        EXPECT_TRUE(context->save());
        return student;
    }

    std::vector<std::shared_ptr<StudentScene>> rowsOf(std::int32_t id)
    {
        return StudentScene::fetchWithPredicate(
            key(StudentScene::Relationships::student, Student::kEntityIdAttribute) == id,
            SortDescriptor(key(StudentScene::Relationships::scene, Scene::Attributes::sequence)), context, 0);
    }

    std::shared_ptr<ManagedObjectContext> context;
    std::shared_ptr<ActLevels> table = std::make_shared<ActLevels>();
};

using Names = std::vector<std::string>;

TEST_F(StudentStoryTest, VillainsMetEarlierInTheStoryAndInTheCurrentWorld)
{
    struct Case {
        const char* current;
        Names story;
        Names world;
    };
    // A level without a villain names none; the same-world list follows the
    // story although the rows are stored the other way round.
    const std::vector<Case> cases = {
        {"intro", {}, {}},
        {"map", {"Zazorare"}, {}},
        {"boardB", {"Zazorare"}, {}},
        {"end", {"Zazorare", "Treevil", "Hypno"}, {"Treevil", "Hypno"}},
    };
    std::int32_t id = 1;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.current);
        learnerAt(id, testCase.current);
        EXPECT_EQ(StudentScene::getPreviousRuveduzsFor(id), testCase.story);
        EXPECT_EQ(StudentScene::getPreviousRuveduzsFromSameWorldFor(id), testCase.world);
        ++id;
    }
    EXPECT_TRUE(StudentScene::getPreviousRuveduzsFor(99).empty());
}

TEST_F(StudentStoryTest, VillainNamesComeOnlyFromBoardScenes)
{
    learnerAt(1, "intro");
    EXPECT_EQ(StudentScene::getRuveduzNamesFrom(rowsOf(1)), (Names{"Zazorare", "Treevil", "Hypno", "TikTok"}));
    LevelTable::slot.install(nullptr);
    EXPECT_TRUE(StudentScene::getRuveduzNamesFrom(rowsOf(1)).empty()) << "no table, no names";
}

TEST_F(StudentStoryTest, ABoardIsCompleteOnceTheLearnersCandiesReachItsTarget)
{
    learnerAt(1, "intro", 19);
    learnerAt(2, "intro", 20);
    const auto nineteen = rowsOf(1);
    const auto twenty = rowsOf(2);
    // Rows: intro, boardA (10), map, quiet (0), boardB (20), boardC (30), end (default 10).
    const std::vector<bool> at19 = {true, true, true, true, false, false, true};
    const std::vector<bool> at20 = {true, true, true, true, true, false, true};
    for (std::size_t i = 0; i < kStoryRows.size(); ++i) {
        EXPECT_EQ(nineteen[i]->isComplete(), at19[i]) << kStoryRows[i].name;
        EXPECT_EQ(twenty[i]->isComplete(), at20[i]) << kStoryRows[i].name;
    }
    // Without the board's table a board never counts as complete.
    LevelTable::slot.install(nullptr);
    EXPECT_FALSE(twenty[1]->isComplete());
    EXPECT_TRUE(twenty[0]->isComplete());
}

} // namespace
} // namespace quorvane
