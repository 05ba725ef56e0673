// The store's step to model version 7: a version-6 store file gains each
// answer's and play skill's learner (and the answers' skill type), copied
// from their play, and the indexes a new store has; a failing step leaves
// no trace; and a learner's newest rows of a skill type are read off the new
// index without sorting them, whatever the history.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/migrations/LearnerAnswerOrderMigration.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/SkillTypeSubtraction.h"
#include "data/model/Student.h"
#include "platform/store/QueryCompiler.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreMigrator.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

constexpr int kVersionBefore = LearnerAnswerOrderMigration::kModelVersion - 1;
constexpr int kAddition = 10;
constexpr int kSubtraction = 20;

class LearnerAnswerOrderMigrationTest : public StoreTestFixture {
protected:
    // Learners 1 and 2; play 1 of learner 1 over both skill types, play 2 of
    // learner 2 over addition, play 3 of nobody; answer 1 to 4 under their
    // play skills, answer 5 under none.
    static void fillHistory(const std::shared_ptr<ManagedObjectContext>& context)
    {
        std::vector<std::shared_ptr<Student>> learners;
        for (int id : {1, 2}) {
            learners.push_back(Student::createManagedObjectInContext(context));
            learners.back()->setEntityId(id);
        }
        auto addition = SkillTypeAddition::createManagedObjectInContext(context);
        addition->setEntityId(kAddition);
        auto subtraction = SkillTypeSubtraction::createManagedObjectInContext(context);
        subtraction->setEntityId(kSubtraction);
        const auto play = [&](int id, const std::shared_ptr<Student>& learner) {
            auto row = GamePlay::createManagedObjectInContext(context);
            row->setEntityId(id);
            row->setStudent(learner);
            return row;
        };
        const auto playSkill = [&](int id, const std::shared_ptr<GamePlay>& of,
                                   const std::shared_ptr<SkillType>& type) {
            auto row = GamePlaySkill::createManagedObjectInContext(context);
            row->setEntityId(id);
            row->setGamePlay(of);
            row->setSkillType(type);
            return row;
        };
        const auto first = play(1, learners[0]);
        const std::shared_ptr<GamePlaySkill> skills[] = {
            playSkill(1, first, addition),
            playSkill(2, first, subtraction),
            playSkill(3, play(2, learners[1]), addition),
            playSkill(4, play(3, nullptr), subtraction),
        };
        for (int id = 1; id <= 5; ++id) {
            auto answer = GameLog::createManagedObjectInContext(context);
            answer->setEntityId(id);
            answer->setGamePlaySkill(id <= 4 ? skills[id - 1] : nullptr);
        }
    }

    // The entityIds a column's keys point to, row by row in entityId order
    // (0 for none).
    static std::vector<std::vector<std::int64_t>> linked(SqliteDatabase& database, const std::string& sql)
    {
        std::vector<std::vector<std::int64_t>> rows;
        SqliteStatement statement = database.prepare(sql);
        while (statement.step() == SqliteStatement::StepResult::Row) {
            std::vector<std::int64_t> row;
            for (int column = 0; column < statement.columnCount(); ++column) {
                row.push_back(statement.columnIsNull(column) ? 0 : statement.columnInteger(column));
            }
            rows.push_back(row);
        }
        return rows;
    }

    static std::vector<std::string> indexNames(const fs::path& path)
    {
        auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadOnly);
        std::vector<std::string> names;
        SqliteStatement statement = database->prepare(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name");
        while (statement.step() == SqliteStatement::StepResult::Row) {
            names.push_back(statement.columnText(0).value_or(""));
        }
        return names;
    }

    static bool hasColumn(SqliteDatabase& database, const std::string& table, const std::string& column)
    {
        SqliteStatement statement = database.prepare("SELECT name FROM pragma_table_info(?)");
        statement.bindText(1, table);
        while (statement.step() == SqliteStatement::StepResult::Row) {
            if (statement.columnText(0) == column) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(LearnerAnswerOrderMigrationTest, AnOlderStoreGetsEveryRowsLearnerAndSkillTypeAndTheIndexesOfANewStore)
{
    buildStore(storePath(), fillHistory, kVersionBefore);
    std::string error;
    ASSERT_TRUE(QuorvaneModel::migrator().migrateStoreAt(storePath(), {}, &error)) << error;

    auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadOnly);
    EXPECT_EQ(database->userVersion(), QuorvaneModel::kCurrentVersion);
    // answer, its learner, its skill type
    const std::vector<std::vector<std::int64_t>> answers = {
        {1, 1, kAddition}, {2, 1, kSubtraction}, {3, 2, kAddition}, {4, 0, kSubtraction}, {5, 0, 0}};
    EXPECT_EQ(linked(*database,
                     "SELECT a.entityId, s.entityId, t.entityId FROM GameLog a "
                     "LEFT JOIN Student s ON s.pk = a.student LEFT JOIN SkillType t ON t.pk = a.skillType "
                     "ORDER BY a.entityId"),
              answers);
    // play skill, its learner
    const std::vector<std::vector<std::int64_t>> playSkills = {{1, 1}, {2, 1}, {3, 2}, {4, 0}};
    EXPECT_EQ(linked(*database,
                     "SELECT p.entityId, s.entityId FROM GamePlaySkill p "
                     "LEFT JOIN Student s ON s.pk = p.student ORDER BY p.entityId"),
              playSkills);

    const fs::path fresh = documentsDirectory() / "fresh.sqlite";
    ASSERT_TRUE(QuorvaneModel::createEmptyStore(fresh, &error)) << error;
    EXPECT_EQ(indexNames(storePath()), indexNames(fresh));
}

TEST_F(LearnerAnswerOrderMigrationTest, AFailingStepLeavesTheStoreAsItWas)
{
    // A column already there makes its ALTER TABLE fail; whichever it is,
    // the columns added before it go too and the version stays.
    struct Case {
        const char* table;
        const char* column;
    };
    const Case cases[] = {{"GamePlaySkill", "student"}, {"GameLog", "student"}, {"GameLog", "skillType"}};
    const std::pair<const char*, const char*> added[] = {
        {"GamePlaySkill", "student"}, {"GameLog", "student"}, {"GameLog", "skillType"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        fs::remove(storePath());
        buildStore(storePath(), fillHistory, kVersionBefore);
        {
            auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite);
            ASSERT_TRUE(database->execute("ALTER TABLE \"" + std::string(c.table) + "\" ADD COLUMN \"" + c.column
                                          + "\" INTEGER"));
        }
        EXPECT_FALSE(QuorvaneModel::migrator().migrateStoreAt(storePath()));

        auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadOnly);
        EXPECT_EQ(database->userVersion(), kVersionBefore);
        for (const auto& [table, column] : added) {
            const bool planted = std::string(table) == c.table && std::string(column) == c.column;
            EXPECT_EQ(hasColumn(*database, table, column), planted) << table << "." << column;
        }
    }
}

TEST_F(LearnerAnswerOrderMigrationTest, ALearnersNewestRowsOfASkillTypeComeOffAnIndexWithoutASort)
{
    // The end of play reads them as often as it ends a play; a sort would
    // go over the learner's whole history of the skill type.
    buildStore(storePath(), fillHistory);
    auto store = PersistentStore::open(storePath(), QuorvaneModel::model(), PersistentStore::JournalMode::Delete);
    ASSERT_TRUE(store);
    auto context = ManagedObjectContext::create(store);
    const auto learner = Student::findByEntityId(1, context);
    const auto skillType = SkillTypeAddition::findByEntityId(kAddition, context);
    ASSERT_TRUE(learner && skillType);

    const auto& model = *QuorvaneModel::model();
    constexpr std::size_t kWindow = 320;
    for (const char* entity : {GameLog::kEntityName, GamePlaySkill::kEntityName}) {
        SCOPED_TRACE(entity);
        QueryCompiler compiler(model, *model.entity(entity));
        std::string error;
        const auto query = compiler.objectQuery(key("student") == learner && key("skillType") == skillType,
                                                {SortDescriptor("entityId", false)}, kWindow, &error);
        ASSERT_TRUE(query) << error;
        SqliteStatement plan = store->database().prepare("EXPLAIN QUERY PLAN " + query->sql);
        for (std::size_t i = 0; i < query->parameters.size(); ++i) {
            plan.bindValue(static_cast<int>(i + 1), query->parameters[i]);
        }
        std::string steps;
        while (plan.step() == SqliteStatement::StepResult::Row) {
            steps += plan.columnText(3).value_or("") + "\n";
        }
        EXPECT_NE(steps.find(std::string("INDEX ") + entity + "_student_skillType_entityId"), std::string::npos)
            << steps;
        // Rows of one entityId are put in key order as they come ("right
        // part"), which streams and stops at the limit; a sort of the whole
        // order would not.
        EXPECT_EQ(steps.find("TEMP B-TREE FOR ORDER BY"), std::string::npos) << steps;
    }
    context->releaseStore();
}

} // namespace
} // namespace quorvane
