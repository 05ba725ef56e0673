// An installation of release 2.20 upgraded by every step of our history: its
// store is the shipped curriculum run backwards through the migrations'
// folders (what they add removed, what they update aged), with two learners
// and some play history, at an older model version. After the launch the
// curriculum must equal a fresh installation's seed, every learner must have
// a full set of rows, no entityId may repeat, duplicate play-skill rows must
// be merged with their answers kept, and the measures recomputed.
#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include "data/migrations/AppMigrationManager.h"
#include "data/model/Domain.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/Grade.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/RecordStatus.h"
#include "data/model/ResultSubType.h"
#include "data/model/ResultType.h"
#include "data/model/Scene.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentLevel.h"
#include "data/model/StudentResultType.h"
#include "data/model/StudentScene.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/reference/ReferenceDataReader.h"
#include "data/reference/SeedStoreBuilder.h"
#include "data/services/SkillProgressRules.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "equations/EquationsRegistration.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/MigrationRunner.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Context = std::shared_ptr<ManagedObjectContext>;

// The model version of the stores that release 2.20 wrote.
constexpr int kOldModelVersion = 5;

// The curriculum entities, in the order curriculumOf lists them; the upgraded store must match the
// seed in each.
const std::vector<std::string> kCurriculum = {"Domain", "ResultType", "ResultSubType", "Topic", "TopicResultSubType",
                                              "Skill",  "SkillType",  "Grade",         "Scene"};
// Every entity whose entityIds must stay unique after the upgrade, learner and play tables
// included.
const std::vector<std::string> kEveryEntity = {"Student",
                                               "User",
                                               "Grade",
                                               "Domain",
                                               "ResultType",
                                               "ResultSubType",
                                               "Topic",
                                               "Skill",
                                               "SkillType",
                                               "TopicResultSubType",
                                               "Scene",
                                               "StudentScene",
                                               "StudentLevel",
                                               "StudentDomain",
                                               "StudentResultType",
                                               "StudentSkillSummary",
                                               "GamePlay",
                                               "GamePlaySkill",
                                               "GamePlayEquation",
                                               "GameLog",
                                               "UserEmailLog",
                                               "Activity"};

// Keeps each logged message's text so the tests can check which migration steps ran and in what
// order. base_sink locks its mutex around sink_it_, so lines is written under that lock.
class LineSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        // The payload carries its own length and need not end in a zero byte, so the string is
        // built from data and size.
        lines.emplace_back(message.payload.data(), message.payload.size());
    }
    void flush_() override {}
};

// Fetches all rows of one entity sorted by entityId. A failed fetch gives an empty list, which
// shows up as missing rows rather than as an exception.
std::vector<std::shared_ptr<ManagedObject>> allOf(const Context& context, const std::string& entityName)
{
    return context->executeFetchRequest(FetchRequest{entityName, std::nullopt, {SortDescriptor("entityId")}, 0})
        .value_or(ManagedObjectContext::Objects());
}

// Every curriculum row as text: its entity, attributes and the entityIds it
// links to within the curriculum, by entityId.
std::vector<std::string> curriculumOf(const Context& context)
{
    // Rows follow kCurriculum's order and then entityId, so two stores with the same curriculum
    // give equal lists position by position.
    std::vector<std::string> rows;
    for (const auto& entityName : kCurriculum) {
        for (const auto& record : allOf(context, entityName)) {
            std::string row = record->entity().name();
            for (const auto& attribute : record->entity().attributes()) {
                const StoreValue value = record->valueForKey(attribute.name);
                // A null value is written as '-', so it cannot be mistaken for an empty string.
                row += " " + attribute.name + "=" + (value.isNull() ? std::string("-") : value.stringValue());
            }
            for (const auto& relationship : record->entity().relationships()) {
                const auto& destination = relationship.destination->root().name();
                // Links to learner or play tables are left out, so the learners added to the old
                // store do not make its curriculum differ from the seed's.
                if (std::find(kCurriculum.begin(), kCurriculum.end(), destination) == kCurriculum.end()) {
                    continue;
                }
                std::vector<std::string> ids;
                if (relationship.kind == EntityDescription::RelationshipKind::ToOne) {
                    if (const auto target = record->objectForKey(relationship.name)) {
                        ids.push_back(target->valueForKey("entityId").stringValue());
                    }
                } else {
                    for (const auto& target : record->objectsForKey(relationship.name)) {
                        ids.push_back(target->valueForKey("entityId").stringValue());
                    }
                    // To-many ids are sorted as text, so the order a relationship returns its
                    // objects in does not count. An unset to-one link gives [].
                    std::sort(ids.begin(), ids.end());
                }
                row += " " + relationship.name + "=[";
                for (const auto& id : ids) {
                    row += id + ",";
                }
                row += "]";
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

json readFile(const std::string& folder, const std::string& name)
{
    // Reads one migration folder's element file from the test bundle as JSON.
    return json(ReferenceDataReader::readElements(ReferenceDataReader::pathFor(QUORVANE_TEST_BUNDLE, folder, name)));
}

// Collects the integer under key from each element. The set makes a repeated id count once, and
// at() throws if an element lacks the key.
std::set<std::int32_t> idsIn(const json& elements, const char* key = "id")
{
    std::set<std::int32_t> ids;
    for (const auto& element : elements) {
        ids.insert(element.at(key).get<std::int32_t>());
    }
    return ids;
}

class AppMigrationUpgradeTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        EquationsRegistration::registerAll();
        // The sink joins the default logger so migration lines are collected. The level is set to
        // info, and the old level is kept for TearDown.
        spdlog::default_logger()->sinks().push_back(logged);
        previousLevel = spdlog::get_level();
        spdlog::set_level(spdlog::level::info);
        std::vector<std::string> problems;
        // The fresh seed store is the reference curriculum; if it cannot be built, the assertion
        // ends SetUp before the copy.
        ASSERT_TRUE(SeedStoreBuilder::build(QUORVANE_TEST_BUNDLE, seedPath(), &problems));
        const fs::path folders(ReferenceDataReader::kFolder);
        fs::create_directories(bundle / folders);
        // Copies the test bundle's reference folders under bundle, after creating that path.
        fs::copy(fs::path(QUORVANE_TEST_BUNDLE) / folders, bundle / folders, fs::copy_options::recursive);
    }

    void TearDown() override
    {
        // Restores the shared logger's level and removes this test's sink, since the logger
        // outlives the test. Both slots are emptied so nothing installed carries over to the next
        // test.
        spdlog::set_level(previousLevel);
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), logged), sinks.end());
        SkillProgressRules::slot.install(nullptr);
        SkillSummaryBootstrapper::slot.install(nullptr);
        StoreTestFixture::TearDown();
    }

    std::vector<std::string> seedCurriculum()
    {
        std::string error;
        // Opens the seed store built in SetUp on its own, reads its curriculum and releases the
        // store before returning.
        auto store =
            PersistentStore::open(seedPath(), QuorvaneModel::model(), PersistentStore::JournalMode::Delete, &error);
        EXPECT_TRUE(store) << error;
        auto context = ManagedObjectContext::create(store);
        auto rows = curriculumOf(context);
        context->releaseStore();
        return rows;
    }

    // The documents store of an installation of release 2.20.
    void installRelease2_20()
    {
        // Builds the documents store at model version 5. The full seed is loaded first, so the
        // next two steps have rows to remove and age. Learners come last, so they only get rows
        // for the older scenes and skill types, and the upgrade must add the rest.
        buildStore(
            storePath(),
            [](const Context& context) {
                ASSERT_TRUE(SeedStoreBuilder::load(QUORVANE_TEST_BUNDLE, context).empty());
                removeWhatTheMigrationsAdd(context);
                ageWhatTheMigrationsUpdate(context);
                addLearnersAndPlays(context);
            },
            kOldModelVersion);
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        // Records 2.20 as the installed version and saves it, so the migration runner treats the
        // store as coming from that release.
        defaults.setString(MigrationRunner::kInitialVersionKey, "2.20");
        ASSERT_TRUE(defaults.synchronize());
    }

    static void removeWhatTheMigrationsAdd(const Context& context)
    {
        // These five tables are emptied entirely.
        for (const char* entity : {"Domain", "ResultType", "ResultSubType", "TopicResultSubType", "Grade"}) {
            for (const auto& record : allOf(context, entity)) {
                context->deleteObject(record);
            }
        }
        // Topics added by 2_53_1 are found by code and deleted.
        for (const auto& topic : readFile("2_53_1", "topic")) {
            context->deleteObject(Topic::fetchUniqueWithPredicate(
                key(Topic::Attributes::code) == topic.at("code").get<std::string>(), context));
        }
        // Skills listed in both folders are deleted by id.
        for (const char* folder : {"2_53_1", "2_53_11_add"}) {
            for (const std::int32_t id : idsIn(readFile(folder, "skill"))) {
                context->deleteObject(Skill::findByEntityId(id, context));
            }
        }
        for (const auto& [folder, file] :
             std::vector<std::pair<std::string, std::string>>{{"2_53_1", "skillTypeMultiple"},
                                                              {"2_53_1", "skillTypeFactor"},
                                                              {"2_53_1", "skillTypePrime"},
                                                              {"2_53_11_add", "skillTypeAdditionWithMultipleOf"},
                                                              {"2_53_11_add", "skillTypeSubtractionByMultipleOf"}}) {
            const auto ids = idsIn(readFile(folder, file));
            // An empty file would remove nothing and let the test pass without that step, so each
            // file must list ids.
            ASSERT_FALSE(ids.empty()) << folder << "/" << file;
            for (const std::int32_t id : ids) {
                context->deleteObject(SkillType::findByEntityId(id, context));
            }
        }
        // The map scenes that the manager lists are removed by entityId.
        for (const auto& map : AppMigrationManager::kMapScenes) {
            context->deleteObject(Scene::findByEntityId(map.entityId, context));
        }
    }

    // Every value the update files set is changed, so the upgrade must set
    // each of them back.
    static void ageWhatTheMigrationsUpdate(const Context& context)
    {
        for (const auto& element : readFile("2_53_11_update", "topic")) {
            auto topic = Topic::fetchUniqueWithPredicate(
                key(Topic::Attributes::code) == element.at("code").get<std::string>(), context);
            ASSERT_TRUE(topic);
            // Each topic field the update file sets is changed: the name is prefixed, the sequence
            // moved by 100, the category cleared, the sub-category replaced and the domain
            // unlinked.
            topic->setName("Old " + topic->name().value_or(""));
            topic->setSequence(topic->sequence().value_or(0) + 100);
            topic->setCategory(std::nullopt);
            topic->setSubCategory("OLD");
            topic->setDomain(nullptr);
        }
        for (const char* file :
             {"skillTypeAddition", "skillTypeSubtraction", "skillTypeMultiplication", "skillTypeDivision"}) {
            for (const auto& element : readFile("2_53_11_update", file)) {
                auto skillType = SkillType::findByEntityId(element.at("id").get<std::int32_t>(), context);
                ASSERT_TRUE(skillType) << file;
                for (const auto& [name, value] : element.items()) {
                    // id and skillId identify the row and stay as they are. Every other value is
                    // made wrong: booleans by negation, anything else by adding 7, and
                    // get<std::int32_t> throws if that value is not an integer.
                    if (name == "id" || name == "skillId") {
                        continue;
                    }
                    if (value.is_boolean()) {
                        skillType->setValueForKey(name, !value.get<bool>());
                    } else {
                        skillType->setValueForKey(name, value.get<std::int32_t>() + 7);
                    }
                }
                // Addition skill types are also linked to skill 1, so the update must relink them.
                if (std::string(file) == "skillTypeAddition") {
                    skillType->setSkill(Skill::findByEntityId(1, context));
                }
            }
        }
        // The division skill type that release 2.50.2 moved.
        auto moved = SkillType::findByEntityId(401, context);
        // Entity 401's sequence, divisor and first-operand minimum are set to other values; the
        // upgrade test expects a log line for entity 401.
        moved->setValueForKey("sequence", 20);
        moved->setValueForKey("correctDivisor", 2);
        moved->setValueForKey("minNum1", 6);
    }

    // Two learners with every row release 2.20 made; plays whose
    // play-skill rows were written twice, as that release sometimes did.
    static void addLearnersAndPlays(const Context& context)
    {
        // Scenes by sequence and skill types by entityId, so each learner's rows get ids in a
        // fixed order.
        const auto scenes =
            Scene::fetchWithPredicate(std::nullopt, SortDescriptor(key(Scene::Attributes::sequence)), context, 0);
        const auto skillTypes =
            SkillType::fetchWithPredicate(std::nullopt, SortDescriptor(key(SkillType::kEntityIdAttribute)), context, 0);
        // StudentScene and summary ids keep counting across both learners, so no id repeats
        // between them.
        std::int32_t sceneRowId = 1;
        std::int32_t summaryId = 1;
        for (int id : {1, 2}) {
            auto student = Student::createManagedObjectInContext(context);
            student->setEntityId(id);
            student->setLogin(id == 1 ? "maya" : "arlo");
            student->setFirstname(id == 1 ? "Maya" : "Arlo");
            student->setTotalCandies(40);
            for (const auto& scene : scenes) {
                auto row = StudentScene::createManagedObjectInContext(context);
                row->setEntityId(sceneRowId++);
                row->setStudent(student);
                row->setScene(scene);
                // Scenes with a sequence below 50 start completed.
                row->setStatus(scene->sequence() < 50 ? RecordStatus::COMPLETED : RecordStatus::NOT_STARTED);
                row->setAttempts(0);
            }
            auto level = StudentLevel::createManagedObjectInContext(context);
            level->setEntityId(id);
            level->setStudent(student);
            level->setCurrentLevel(1);
            for (const auto& skillType : skillTypes) {
                auto summary = StudentSkillSummary::createManagedObjectInContext(context);
                summary->setEntityId(summaryId++);
                summary->setStudent(student);
                summary->setSkillType(skillType);
                summary->setStatus(RecordStatus::NOT_STARTED);
                summary->setIsEnabled(true);
                // Learner 1 already has 25 correct answers on skill type 101.
                summary->setCorrectAnswers(id == 1 && skillType->entityId() == 101 ? 25 : 0);
            }
        }
        // play, learner, status, duration
        addPlay(context, 1, 1, RecordStatus::PLAY_ENDED, 60,
                {{1, 101, 2, 1, 4, 3}, {2, 101, 3, 0, 4, 3}, {3, 201, 1, 1, 2, 2}});
        // Play 1's two rows of 101 are duplicates, as are aborted play 2's. Play 3 holds three
        // rows of 301. The answers logged come to 8 + 2 + 11 = 21.
        addPlay(context, 2, 1, RecordStatus::PLAY_ABORTED, 30, {{4, 101, 1, 0, 4, 3}, {5, 101, 1, 0, 4, 3}});
        addPlay(context, 3, 2, RecordStatus::PLAY_ENDED, 90,
                {{6, 301, 2, 0, 10, 6}, {7, 301, 3, 1, 10, 6}, {8, 301, 4, 1, 10, 6}});
    }

    // One play-skill row: its id, skill type, correct and wrong answers, and the totals stored
    // beside them.
    struct Row {
        std::int32_t id, skillType, correct, wrong, totalCorrect, totalWrong;
    };

    // The play with its rows, one answer logged per correct and wrong answer
    // of each row, and its equations.
    static void addPlay(const Context& context, std::int32_t id, std::int32_t studentId, const char* status,
                        std::int32_t duration, const std::vector<Row>& rows)
    {
        auto play = GamePlay::createManagedObjectInContext(context);
        play->setEntityId(id);
        play->setStudent(Student::findByEntityId(studentId, context));
        play->setStatus(status);
        play->setDuration(duration);
        for (const Row& r : rows) {
            auto row = GamePlaySkill::createManagedObjectInContext(context);
            row->setEntityId(r.id);
            row->setGamePlay(play);
            row->setSkillType(SkillType::findByEntityId(r.skillType, context));
            row->setCorrectAnswers(r.correct);
            row->setWrongAnswers(r.wrong);
            row->setTotalCorrectAnswers(r.totalCorrect);
            row->setTotalWrongAnswers(r.totalWrong);
            // Every row starts at accuracy 55, so a row measured again changes and one left alone
            // keeps 55.
            row->setAccuracy(55.0);
            for (int answer = 0; answer < r.correct + r.wrong; ++answer) {
                auto log = GameLog::createManagedObjectInContext(context);
                // Each log's id is taken after those pending in the context, since none of these
                // objects is saved yet.
                log->setEntityId(GameLog::nextEntityIdAfterPendingInContext(context));
                log->setGamePlaySkill(row);
                // The first `correct` answers log result 1 and the rest 0, so row {1, 101, 2, 1}
                // gives 1, 1, 0.
                log->setResult(answer < r.correct ? 1 : 0);
            }
            // One equation per row, linked to the play and to the row's skill type.
            auto equation = GamePlayEquation::createManagedObjectInContext(context);
            equation->setEntityId(GamePlayEquation::nextEntityIdAfterPendingInContext(context));
            equation->setGamePlay(play);
            equation->setSkillType(row->skillType());
            equation->setAnswer("4");
            equation->setDesiredAnswer("4");
        }
    }

    std::vector<std::string> migrationLines() const
    {
        std::vector<std::string> found;
        for (const auto& line : logged->lines) {
            // Keeps the announcement, each start line and each DONE line, which also contains
            // "Migrating to".
            if (line.find("Migrating to") != std::string::npos || line.find("I will Run") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

    bool logged_(const std::string& line) const
    {
        // Exact match against one whole logged line.
        return std::find(logged->lines.begin(), logged->lines.end(), line) != logged->lines.end();
    }

    // Shared with the default logger while a test runs.
    std::shared_ptr<LineSink> logged = std::make_shared<LineSink>();
    spdlog::level::level_enum previousLevel = spdlog::level::info;
};

TEST_F(AppMigrationUpgradeTest, Release2_20EndsWithTheSeedsCurriculumAndEveryLearnersRows)
{
    const auto seed = seedCurriculum();
    installRelease2_20();
    auto context = startStore();
    // Were the old store already equal to the seed, the final comparison would prove nothing.
    ASSERT_NE(curriculumOf(context), seed) << "the fixture is an older curriculum";

    // Runs the migrations, then the jobs they leave due, then reopens the store so what follows
    // reads what was saved.
    AppMigrationManager::defaultManager().migrate();
    runDueJobs();
    context = restartStore();

    // Step by step, in order, each once.
    std::vector<std::string> expected = {"###I will Run only when the app migrates to 2.29 version###"};
    // Each step logs a start and a DONE line, except 2.33, which logs only its start.
    for (const char* version : {"2.32-3", "2.33", "2.50.2-1", "2.53.1-1", "2.53.1-2", "2.53.1-3", "2.53.11", "2.53.15",
                                "2.53.17", "2.53.18", "5.2"}) {
        expected.push_back(std::string("###Migrating to ") + version + " version###");
        if (std::string(version) != "2.33") {
            expected.push_back(std::string("###DONE... Migrating to ") + version + " version###");
        }
    }
    EXPECT_EQ(migrationLines(), expected);
    EXPECT_TRUE(logged_("To Migrate Entity Id: 401"));
    // A runner built for version 10.3 is expected to report 10.3 as the last version.
    EXPECT_EQ(MigrationRunner("10.3").lastVersion(), "10.3");

    // The curriculum of a fresh installation, row for row.
    const auto upgraded = curriculumOf(context);
    // Size and rows are checked apart, so a mismatch names the first differing row instead of
    // printing both lists.
    EXPECT_EQ(upgraded.size(), seed.size());
    for (std::size_t i = 0; i < std::min(upgraded.size(), seed.size()); ++i) {
        EXPECT_EQ(upgraded[i], seed[i]);
    }

    // Every learner has one row of each kind it needs.
    for (int studentId : {1, 2}) {
        // Both the set of scenes and the row count must equal the scene count, so neither a
        // missing scene nor a duplicate row passes.
        std::set<std::int32_t> scenes;
        for (const auto& row : StudentScene::fetchWithPredicate(
                 key(StudentScene::Relationships::student, Student::kEntityIdAttribute) == studentId, 0)) {
            scenes.insert(row->scene()->entityId().value_or(0));
        }
        EXPECT_EQ(scenes.size(), Scene::countOfEntities());
        EXPECT_EQ(StudentScene::countOfEntities(key(StudentScene::Relationships::student, Student::kEntityIdAttribute)
                                                == studentId),
                  Scene::countOfEntities());
        std::set<std::int32_t> skillTypes;
        for (const auto& row : StudentSkillSummary::fetchWithPredicate(
                 key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId, 0)) {
            skillTypes.insert(row->skillType()->entityId().value_or(0));
        }
        EXPECT_EQ(skillTypes.size(), SkillType::countOfEntities());
        EXPECT_EQ(StudentSkillSummary::countOfEntities(
                      key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId),
                  SkillType::countOfEntities());
        // Each learner has two domain rows and two result-type rows, the first result type enabled
        // and the second not.
        EXPECT_EQ(StudentDomain::countOfEntities(key(StudentDomain::Relationships::student, Student::kEntityIdAttribute)
                                                 == studentId),
                  2u);
        const auto resultTypes = StudentResultType::findByStudentId(studentId);
        ASSERT_EQ(resultTypes.size(), 2u);
        EXPECT_EQ(resultTypes[0]->isEnabled(), true);
        EXPECT_EQ(resultTypes[1]->isEnabled(), false);
    }
    // No entityId twice in any table.
    for (const auto& entityName : kEveryEntity) {
        std::set<std::int32_t> ids;
        const auto records = allOf(context, entityName);
        for (const auto& record : records) {
            // Duplicates collapse in the set, so a size below the record count means a repeated
            // entityId.
            ids.insert(static_cast<std::int32_t>(record->valueForKey("entityId").integerValue()));
        }
        EXPECT_EQ(ids.size(), records.size()) << entityName;
    }

    // Every play now has the "Equal To" answer form.
    for (const auto& play : GamePlay::findAll()) {
        // Every play, old ones included, links to the EQLT sub-type.
        EXPECT_EQ(play->resultSubType()->code(), "EQLT");
    }
}

TEST_F(AppMigrationUpgradeTest, DuplicatePlaySkillRowsMergeKeepingTheirAnswers)
{
    installRelease2_20();
    auto context = startStore();
    AppMigrationManager::defaultManager().migrate();
    runDueJobs();
    context = restartStore();

    // Play 1: the two rows of 101 became the first, with both rows' answers.
    const auto play1 = GamePlaySkill::fetchWithPredicate(
        key(GamePlaySkill::Relationships::gamePlay, GamePlay::kEntityIdAttribute) == 1,
        SortDescriptor(key(GamePlaySkill::kEntityIdAttribute)), context, 0);
    // Of play 1's three rows, the two of 101 became one, beside the row of 201.
    ASSERT_EQ(play1.size(), 2u);
    const auto& merged = play1[0];
    EXPECT_EQ(merged->entityId(), 1);
    // Row 1 had 2 correct and 1 wrong, and row 2 had 3 and 0. The merged row keeps the lower id
    // and sums them to 5 and 1.
    EXPECT_EQ(merged->correctAnswers(), 5);
    EXPECT_EQ(merged->wrongAnswers(), 1);
    EXPECT_EQ(merged->totalCorrectAnswers(), 4) << "totals are not summed";
    // Row 1's 3 answers and row 2's 3, moved onto row 1, make 6.
    EXPECT_EQ(
        GameLog::countOfEntities(key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::kEntityIdAttribute) == 1),
        6u);
    EXPECT_EQ(GameLog::countOfEntities(key(GameLog::Relationships::gamePlaySkill) == std::optional<std::int32_t>()), 0u)
        << "no answer lost its row";
    // 21 = play 1's 8 answers + play 2's 2 + play 3's 11, so merging moved answers without
    // deleting any.
    EXPECT_EQ(GameLog::countOfEntities(), 21u);
    // Individual 5/6, with missed 5/4 - 1/3: 87.5, stored as 87; 5 a minute.
    EXPECT_EQ(merged->accuracy(), 87.0);
    EXPECT_EQ(merged->speed(), 5.0);

    // Play 3: three rows of 2, 3 and 4 correct answers became one of 9.
    const auto play3 = GamePlaySkill::fetchWithPredicate(
        key(GamePlaySkill::Relationships::gamePlay, GamePlay::kEntityIdAttribute) == 3, 0);
    ASSERT_EQ(play3.size(), 1u);
    // 2 + 3 + 4 correct and 0 + 1 + 1 wrong.
    EXPECT_EQ(play3[0]->correctAnswers(), 9);
    EXPECT_EQ(play3[0]->wrongAnswers(), 2);

    // The aborted play's rows are neither merged nor measured again.
    const auto aborted = GamePlaySkill::fetchWithPredicate(
        key(GamePlaySkill::Relationships::gamePlay, GamePlay::kEntityIdAttribute) == 2, 0);
    ASSERT_EQ(aborted.size(), 2u);
    // 55 is the value addPlay set, left untouched.
    EXPECT_EQ(aborted[0]->accuracy(), 55.0);

    // The learner's summary follows the merged row and reaches its skill's
    // minimums (accuracy 80, 20 correct answers).
    const auto summary = StudentSkillSummary::fetchUniqueWithPredicate(
        key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == 1
            && key(StudentSkillSummary::Relationships::skillType, SkillType::kEntityIdAttribute) == 101,
        context);
    // The summary takes the merged row's 87 and 5, and with the 25 correct answers seeded it is
    // completed.
    EXPECT_EQ(summary->accuracy(), 87.0);
    EXPECT_EQ(summary->speed(), 5.0);
    EXPECT_EQ(summary->status(), RecordStatus::COMPLETED);
}

} // namespace
} // namespace quorvane
