// The version migrations without the skill-progress rules: the refresh check
// and what follows a refresh, a fresh installation, the map-scene steps with
// several learners, the hand-over to the shared configuration, and a step
// whose queued work was lost with the process. The full upgrade from an old
// release, which needs the rules, is tested beside them (tests/equations).
#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include "configuration/AppConfiguration.h"
#include "data/migrations/AppMigrationManager.h"
#include "data/model/Domain.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/Grade.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/SkillType.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/TopicResultSubType.h"
#include "data/model/User.h"
#include "data/reference/ReferenceDataPopulator.h"
#include "data/reference/ReferenceDataReader.h"
#include "data/reference/SeedStoreBuilder.h"
#include "data/services/SkillProgressRules.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "data/settings/Session.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/MigrationRunner.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"
#include "platform/store/SqliteDatabase.h"
#include "support/RecordingAnalyticsSink.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
// The release the runner is built with in these tests. A store that has run every step due records
// it as its last version, as the lost-step test checks.
constexpr const char* kRelease = "10.3";

// Keeps the text of every line logged while it is installed.
class LineSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Public so the tests can read and clear the lines between cases.
    std::vector<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        // The payload is only a view into the message, so its text is copied into a string owned
        // here.
        lines.emplace_back(message.payload.data(), message.payload.size());
    }
    // Lines are kept as soon as they arrive, so there is nothing to flush.
    void flush_() override {}
};

// Each test builds its seed and store files through StoreTestFixture, runs the manager, then
// checks analytics events, log lines, alerts and the stores.
class AppMigrationManagerTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        // Refresh reports reach this recording sink as events that the tests compare.
        AnalyticsSink::slot.install(sink);
        // With no skill-progress rules installed, the steps that need them do not run, as the last
        // test shows.
        SkillProgressRules::slot.install(nullptr);
        // The line sink is added to the default logger for this test only and removed again in
        // TearDown, so lines do not carry over between tests.
        spdlog::default_logger()->sinks().push_back(logged);
        previousLevel = spdlog::get_level();
        // The level is set to info so the migration marker lines are logged; the previous level is
        // put back in TearDown.
        spdlog::set_level(spdlog::level::info);
    }

    void TearDown() override
    {
        spdlog::set_level(previousLevel);
        auto& sinks = spdlog::default_logger()->sinks();
        // The sink is found by pointer, so any other sink of the logger stays in place.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), logged), sinks.end());
        // The analytics sink is uninstalled before the base teardown, so no later test records
        // into this fixture's sink.
        AnalyticsSink::slot.install(nullptr);
        StoreTestFixture::TearDown();
    }

    // The seed of the shipped curriculum and the migrations' folders.
    void installShippedContent()
    {
        std::vector<std::string> problems;
        // A failed ASSERT inside this helper returns only from the helper; the calling test
        // carries on.
        ASSERT_TRUE(SeedStoreBuilder::build(QUORVANE_TEST_BUNDLE, seedPath(), &problems));
        const fs::path folders = fs::path(ReferenceDataReader::kFolder);
        fs::create_directories(bundle / folders);
        // The reference folders are copied into the fixture's bundle directory alongside the seed.
        fs::copy(fs::path(QUORVANE_TEST_BUNDLE) / folders, bundle / folders, fs::copy_options::recursive);
    }

    // An installation of an older release: its store holds the shipped
    // curriculum changed by `change`, and its runner remembers the versions.
    void installOldRelease(const std::string& initial, const std::string& last, const Fill& change)
    {
        // The store file is filled from the shipped seed first, so `change` edits a complete
        // curriculum.
        buildStore(storePath(), [&](const auto& context) {
            ASSERT_TRUE(SeedStoreBuilder::load(QUORVANE_TEST_BUNDLE, context).empty());
            change(context);
        });
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        defaults.setString(MigrationRunner::kInitialVersionKey, initial);
        // With an empty `last` the key is not written, as on an installation that never recorded a
        // last version.
        if (!last.empty()) {
            defaults.setString(MigrationRunner::kLastVersionKey, last);
        }
        // Written out now so a relaunch, which reads the settings again, sees both versions.
        ASSERT_TRUE(defaults.synchronize());
    }

    // A learner with one scene row and one summary, as older releases made.
    static void addLearner(const std::shared_ptr<ManagedObjectContext>& context, std::int32_t id, const char* name)
    {
        // The grade is looked up by the learner's own id, so learner 1 gets grade 1 and learner 2
        // gets grade 2. Scene 1 and skill type 101 must already exist in the context.
        auto student = Student::createManagedObjectInContext(context);
        student->setEntityId(id);
        student->setLogin(name);
        student->setFirstname(name);
        student->setGrade(Grade::findByEntityId(id, context));
        auto row = StudentScene::createManagedObjectInContext(context);
        row->setEntityId(id);
        row->setStudent(student);
        row->setScene(Scene::findByEntityId(1, context));
        auto summary = StudentSkillSummary::createManagedObjectInContext(context);
        summary->setEntityId(id);
        summary->setStudent(student);
        summary->setSkillType(SkillType::findByEntityId(101, context));
    }

    // A new launch: what was queued is lost, the settings are read again.
    std::shared_ptr<ManagedObjectContext> relaunch()
    {
        // Clearing the main queue drops the jobs that migrate queued, as if the process had ended.
        // The settings are reset so they are read again, and the store is reopened from its file.
        MainQueue::getSharedInstance().clear();
        UserDefaults::resetStandardForTesting();
        return restartStore();
    }

    std::vector<std::string> migrationLines() const
    {
        // Keeps only the lines that mark a migration step, so the checks ignore the rest of the
        // log.
        std::vector<std::string> found;
        for (const auto& line : logged->lines) {
            if (line.find("Migrating to") != std::string::npos || line.find("I will Run") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

    // A new runner reads the remembered last version from the settings; the optional is empty when
    // none was written.
    static std::optional<std::string> lastVersion() { return MigrationRunner(kRelease).lastVersion(); }
    static AppMigrationManager& manager() { return AppMigrationManager::defaultManager(); }

    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
    std::shared_ptr<LineSink> logged = std::make_shared<LineSink>();
    spdlog::level::level_enum previousLevel = spdlog::level::info;
};

TEST_F(AppMigrationManagerTest, AFreshInstallationRunsNoStepAndRemembersTheRelease)
{
    installShippedContent();
    auto context = startStore();
    manager().migrate();
    // A fresh installation queues no work at all.
    EXPECT_FALSE(MainQueue::getSharedInstance().hasPendingJobs());
    // Anything due is run anyway, so a queued step would still show in the checks below.
    runDueJobs();

    EXPECT_TRUE(migrationLines().empty());
    // The installation's first release is recorded as this one, and no last version is written.
    EXPECT_EQ(MigrationRunner(kRelease).initialVersion(), kRelease);
    EXPECT_FALSE(lastVersion());
    EXPECT_EQ(Domain::countOfEntities(), 2u);
    // No table was empty, so there is no refresh event and no alert.
    EXPECT_TRUE(sink->events.empty());
    EXPECT_TRUE(AlertCenter::defaultCenter().pendingAlerts().empty());

    // Nor on later launches.
    relaunch();
    manager().migrate();
    EXPECT_FALSE(MainQueue::getSharedInstance().hasPendingJobs());
}

TEST_F(AppMigrationManagerTest, AnEmptySceneTableRefreshesOnceAndNoStepImportsIntoTheSeed)
{
    installShippedContent();
    // Release 2.20 without learners, whose scenes are gone: nothing of a
    // learner can be lost, so the seed replaces the store.
    installOldRelease("2.20", "", [](const auto& context) {
        // Every scene is deleted so the scene table is empty when the store starts.
        for (const auto& scene : Scene::fetchWithPredicate(std::nullopt, std::optional<SortDescriptor>(), context, 0)) {
            context->deleteObject(scene);
        }
    });
    startStore();

    manager().migrate();
    runDueJobs();

    EXPECT_TRUE(AlertCenter::defaultCenter().pendingAlerts().empty()) << "nothing lost, nothing to tell";
    // There is one event, naming only the scene table, since the other tables were left whole.
    EXPECT_EQ(
        sink->events,
        (std::vector<RecordingAnalyticsSink::Event>{{"RefreshDB", std::string("AppLoad"), std::string("Scene")}}));
    // No learner exists, so nobody is logged in.
    EXPECT_FALSE(Session::getSharedInstance().isStudentLoggedIn());
    // The store is the seed: no learner, the scenes back, nothing imported twice.
    EXPECT_EQ(Student::countOfEntities(), 0u);
    // The counts match the shipped seed, so its data was not imported a second time on top of the
    // replaced store.
    EXPECT_EQ(Scene::countOfEntities(), 43u);
    EXPECT_EQ(Domain::countOfEntities(), 2u);
    EXPECT_EQ(TopicResultSubType::countOfEntities(), 28u);
    EXPECT_TRUE(migrationLines().empty());
    // Once the store has been replaced, the installation counts as fresh: its first release
    // becomes this one.
    EXPECT_EQ(MigrationRunner(kRelease).initialVersion(), kRelease);

    // The next launch finds nothing to refresh and nothing due.
    relaunch();
    manager().migrate();
    EXPECT_TRUE(AlertCenter::defaultCenter().pendingAlerts().empty());
    EXPECT_FALSE(MainQueue::getSharedInstance().hasPendingJobs());
}

// One store layout: which tables hold a row, the events expected from the check, and whether the
// store is replaced.
struct RefreshCase {
    const char* name;
    bool scenes;
    bool skillTypes;
    bool learner;
    bool studentScenes;
    bool summaries;
    // The labels of the tables reported empty, in order.
    std::vector<std::string> labels;
    // The store was replaced by the seed (only when no learner is there).
    bool refreshed;
};

class AppMigrationRefreshTest : public AppMigrationManagerTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(AppMigrationRefreshTest, EveryEmptyTableIsNamedAndOnlyALearnerlessStoreIsReplaced)
{
    const RefreshCase& c = GetParam();
    // The seed holds one scene and one skill type, so a store that is replaced or refilled is not
    // left empty in those tables.
    buildSeed([](const auto& context) {
        auto scene = Scene::createManagedObjectInContext(context);
        scene->setEntityId(1);
        auto skillType = SkillTypeAddition::createManagedObjectInContext(context);
        skillType->setEntityId(101);
    });
    buildStore(storePath(), [&](const auto& context) {
        // Objects a case leaves out stay null, so a row made without its scene or skill type
        // points at nothing.
        auto scene = c.scenes ? Scene::createManagedObjectInContext(context) : nullptr;
        auto skillType = c.skillTypes ? SkillTypeAddition::createManagedObjectInContext(context) : nullptr;
        auto student = c.learner ? Student::createManagedObjectInContext(context) : nullptr;
        if (student) {
            student->setEntityId(1);
            student->setLogin("maya");
        }
        if (c.studentScenes) {
            StudentScene::createManagedObjectInContext(context)->setScene(scene);
        }
        if (c.summaries) {
            StudentSkillSummary::createManagedObjectInContext(context)->setSkillType(skillType);
        }
    });
    startStore();

    // The call returns true only when the store was replaced by the seed, which the cases limit to
    // stores without a learner.
    EXPECT_EQ(manager().ensureReferenceDataIsPopulated(), c.refreshed);
    std::vector<RecordingAnalyticsSink::Event> expected;
    // One RefreshDB event is expected per label, in the order of the case's list.
    for (const auto& label : c.labels) {
        expected.push_back({"RefreshDB", std::string("AppLoad"), label});
    }
    EXPECT_EQ(sink->events, expected);
    EXPECT_TRUE(AlertCenter::defaultCenter().pendingAlerts().empty()) << "no learner lost, nothing to tell";
    EXPECT_EQ(Student::findByLogin("maya") != nullptr, c.learner) << "a learner is never lost";
    // Whether the store was replaced or refilled, scenes and skill types are present afterwards in
    // every case.
    EXPECT_GT(Scene::countOfEntities(), 0u);
    EXPECT_GT(SkillType::countOfEntities(), 0u);
    // A learner's scene rows are made again when missing; without a learner none are needed.
    if (c.learner) {
        EXPECT_GT(StudentScene::countOfEntities(), 0u);
    }
}

// NoScenes traces the chain. With the scene and skill tables empty, the learner has no rows or
// summaries, so four tables are named in order; a learner is there, so the store is kept.
// NoScenesAndNoLearner names only Scene and is replaced. NoLearnersNeedNoRows shows that empty row
// and summary tables are not reported when there is no learner.
INSTANTIATE_TEST_SUITE_P(
    Tables, AppMigrationRefreshTest,
    ::testing::Values(
        // With no summary maker installed the summaries wait for a launch with one.
        RefreshCase{"NoScenes",
                    false,
                    false,
                    true,
                    false,
                    false,
                    {"Scene", "Skill", "StudentScene", "StudentSkillSummary"},
                    false},
        RefreshCase{"NoSkillTypes", true, false, true, true, true, {"Skill"}, false},
        RefreshCase{"LearnerWithoutSceneRows", true, true, true, false, true, {"StudentScene"}, false},
        RefreshCase{"LearnerWithoutSummaries", true, true, true, true, false, {"StudentSkillSummary"}, false},
        RefreshCase{"NoScenesAndNoLearner", false, true, false, false, false, {"Scene"}, true},
        RefreshCase{"NoLearnersNeedNoRows", true, true, false, false, false, {}, false},
        RefreshCase{"EverythingThere", true, true, true, true, true, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Makes one summary per skill type for each learner, as the game's rules do.
class OneSummaryPerSkillType : public SkillSummaryBootstrapper {
public:
    // Finds the learner by id in the given context and gives it one summary for each skill type
    // found there; the second parameter is not used.
    void bootstrapForStudent(std::int32_t studentId, const std::vector<std::string>&,
                             const std::shared_ptr<ManagedObjectContext>& context) override
    {
        const auto student = Student::findByEntityId(studentId, context);
        for (const auto& skillType :
             SkillType::fetchWithPredicate(std::nullopt, std::optional<SortDescriptor>(), context, 0)) {
            auto summary = StudentSkillSummary::createManagedObjectInContext(context);
            summary->setEntityId(StudentSkillSummary::nextEntityIdAfterPendingInContext(context));
            summary->setStudent(student);
            summary->setSkillType(skillType);
        }
    }
};

// A learner's store with a table emptied behind the game's back (as a tool
// or a failed sync would): the launch makes the table again, and the learner,
// its play and every answer stay.
TEST_F(AppMigrationManagerTest, AnEmptiedTableIsMadeAgainAndEveryLearnerAndAnswerStays)
{
    installShippedContent();
    // Installed so an emptied summary table can be made again; it is removed at the end of the
    // test.
    SkillSummaryBootstrapper::slot.install(std::make_shared<OneSummaryPerSkillType>());
    struct Case {
        const char* table;
        const char* label;
    };
    // Each pair is a table name as in SQL and the label the refresh event uses; the skill-type
    // table is reported as "Skill".
    const std::vector<Case> cases = {
        {"StudentScene", "StudentScene"},
        {"StudentSkillSummary", "StudentSkillSummary"},
        {"Scene", "Scene"},
        {"SkillType", "Skill"},
    };
    // Five answers with ids 1 to 5, read back in id order to show that none was lost or reordered.
    const std::vector<std::string> answers = {"2+3", "7-4", "5+5", "9-1", "6+2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Each case starts from a new store file, with no alerts, no events and no log lines.
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        sink->events.clear();
        logged->lines.clear();
        fs::remove(storePath());
        // The first and last versions are both this release, so no version step is due and only
        // the refresh can change the store.
        installOldRelease(kRelease, kRelease, [&](const auto& context) {
            addLearner(context, 1, "maya");
            auto play = GamePlay::createManagedObjectInContext(context);
            play->setEntityId(1);
            play->setStudent(Student::findByEntityId(1, context));
            auto skill = GamePlaySkill::createManagedObjectInContext(context);
            skill->setGamePlay(play);
            std::int32_t id = 1;
            for (const auto& equation : answers) {
                auto answer = GameLog::createManagedObjectInContext(context);
                answer->setEntityId(id++);
                answer->setEquation(equation);
                answer->setGamePlaySkill(skill);
            }
        });
        std::size_t rowsBefore = 0;
        {
            // The table is emptied with SQL straight on the file, bypassing the store. Its row
            // count is taken first, to prove the delete removed something.
            auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite);
            SqliteStatement count = database->prepare(std::string("SELECT count(*) FROM ") + c.table);
            ASSERT_EQ(count.step(), SqliteStatement::StepResult::Row);
            rowsBefore = static_cast<std::size_t>(count.columnInteger(0));
            ASSERT_TRUE(database->execute(std::string("DELETE FROM ") + c.table));
        }
        ASSERT_GT(rowsBefore, 0u);
        // The store is opened only now, after the table was emptied on disk.
        startStore();

        manager().migrate();
        runDueJobs();

        EXPECT_TRUE(AlertCenter::defaultCenter().pendingAlerts().empty());
        EXPECT_EQ(
            sink->events,
            (std::vector<RecordingAnalyticsSink::Event>{{"RefreshDB", std::string("AppLoad"), std::string(c.label)}}));
        // The log must state that learners and answers were kept.
        EXPECT_TRUE(std::any_of(logged->lines.begin(), logged->lines.end(), [](const std::string& line) {
            return line.find("every learner and answer kept") != std::string::npos;
        }));
        ASSERT_TRUE(Student::findByLogin("maya"));
        std::vector<std::string> kept;
        // Sorted by entity id, so the equations come back in the order they were written.
        for (const auto& answer : GameLog::fetchWithPredicate(
                 std::nullopt, SortDescriptor(key(GameLog::kEntityIdAttribute)), CoreDataStore::defaultContext(), 0)) {
            kept.push_back(answer->equation().value_or(""));
        }
        EXPECT_EQ(kept, answers);
        EXPECT_EQ(GamePlay::countOfEntities(), 1u);
        // The store is closed and the file read directly, so the count shows rows saved to disk,
        // not rows held in memory.
        CoreDataStore::resetDefaultStoreForTesting();
        auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadOnly);
        SqliteStatement count = database->prepare(std::string("SELECT count(*) FROM ") + c.table);
        ASSERT_EQ(count.step(), SqliteStatement::StepResult::Row);
        EXPECT_GT(count.columnInteger(0), 0) << "made again and saved";
    }
    SkillSummaryBootstrapper::slot.install(nullptr);
}

TEST_F(AppMigrationManagerTest, MapScenesGiveEveryLearnerRowsOfTheirOwn)
{
    // The seed has two scenes and two learners, each with a row for both scenes; the ids are
    // (learner - 1) * 2 + scene, so 1 to 4.
    buildSeed([](const auto& context) {
        for (int id = 1; id <= 2; ++id) {
            auto scene = Scene::createManagedObjectInContext(context);
            scene->setEntityId(id);
            scene->setName("Scene" + std::to_string(id));
            auto student = Student::createManagedObjectInContext(context);
            student->setEntityId(id);
            for (int sceneId = 1; sceneId <= 2; ++sceneId) {
                auto row = StudentScene::createManagedObjectInContext(context);
                row->setEntityId((id - 1) * 2 + sceneId);
                row->setStudent(student);
                row->setScene(Scene::findByEntityId(sceneId, context));
            }
        }
    });
    auto context = startStore();

    // The step adds the map scenes and a row for each learner: 4 old rows plus 6 scenes times 2
    // learners gives 16.
    manager().migrateTo2_32_3(context);
    // Reopened so the checks read what the step saved.
    context = restartStore();
    const auto rows = StudentScene::fetchWithPredicate(
        std::nullopt, SortDescriptor(key(StudentScene::kEntityIdAttribute)), context, 0);
    ASSERT_EQ(rows.size(), 4u + 12u);
    std::set<std::int32_t> ids;
    for (const auto& row : rows) {
        ids.insert(row->entityId().value_or(0));
    }
    // Unique ids topping out at 16 show that the new rows took ids 5 to 16, after the existing 4.
    EXPECT_EQ(ids.size(), rows.size()) << "no entityId twice";
    EXPECT_EQ(*ids.rbegin(), 16);
    for (int studentId : {1, 2}) {
        const auto maps = StudentScene::fetchWithPredicate(
            key(StudentScene::Relationships::student, Student::kEntityIdAttribute) == studentId
                && key(StudentScene::Relationships::scene, Scene::Attributes::type) == "MapScene",
            SortDescriptor(key(StudentScene::Relationships::scene, Scene::Attributes::sequence)), context, 0);
        // Each learner has six map rows, ordered by scene sequence and not yet started.
        ASSERT_EQ(maps.size(), 6u);
        EXPECT_EQ(maps.front()->scene()->name(), "DovuMovingFromExploringToTreevil");
        EXPECT_EQ(maps.back()->scene()->act(), "DarkMagicianMap");
        EXPECT_EQ(maps.front()->status(), RecordStatus::NOT_STARTED);
    }

    // Exactly six map scenes: nothing to remove, whatever their ids.
    manager().migrateTo2_33(context);
    // The 2 seed scenes plus the 6 map scenes.
    EXPECT_EQ(Scene::countOfEntities(), 8u);

    // Twelve: the rows with the table's id and name pairs go, with the
    // learners' rows for them.
    for (const auto& map : AppMigrationManager::kMapScenes) {
        // A second copy of each map scene is added under its id plus 100, making twelve with the
        // same names.
        ReferenceDataPopulator::defaultPopulator().addScene(context, map.entityId + 100, map.name, map.sequence,
                                                            "MapScene", map.act, "Magic");
    }
    // Saved so the step finds the copies in the store.
    context->save();
    manager().migrateTo2_33(context);
    context = restartStore();
    // Back to 8 scenes: the step removes the scenes under the table's own ids and keeps the
    // copies, so 43 is gone and 143 stays. Only the 4 rows the seed made are left.
    EXPECT_EQ(Scene::countOfEntities(), 8u);
    EXPECT_FALSE(Scene::findByEntityId(43, context));
    EXPECT_TRUE(Scene::findByEntityId(143, context));
    EXPECT_EQ(StudentScene::countOfEntities(), 4u);
}

TEST_F(AppMigrationManagerTest, AStepLostWithTheProcessRunsOnTheNextLaunch)
{
    installShippedContent();
    // Release 2.53.18 lacked the composite prompt that 5.2 adds; two learners.
    installOldRelease("2.20", "2.53.18", [](const auto& context) {
        // The 28th sub type is deleted to match what that release held.
        context->deleteObject(TopicResultSubType::findByEntityId(28, context));
        addLearner(context, 1, "maya");
        addLearner(context, 2, "arlo");
    });
    auto context = startStore();
    // Learner 1 is logged in, and the settings are saved so the session survives the relaunch.
    Session::getSharedInstance().beginSessionFor(*Student::findByEntityId(1, context));
    UserDefaults::standardUserDefaults().synchronize();

    manager().migrate();
    // migrate only queues the steps; nothing has run yet.
    EXPECT_TRUE(MainQueue::getSharedInstance().hasPendingJobs());
    // The process ends before the queued work runs.
    context = relaunch();
    // After the relaunch none of the queued work remains: the last version and the 27 sub types
    // are as before.
    EXPECT_EQ(lastVersion(), "2.53.18");
    EXPECT_EQ(TopicResultSubType::countOfEntities(), 27u);

    manager().migrate();
    // This time the queued steps run to the end.
    runDueJobs();
    EXPECT_EQ(lastVersion(), "10.3");
    ASSERT_EQ(TopicResultSubType::countOfEntities(), 28u);
    EXPECT_EQ(TopicResultSubType::findByEntityId(28, context)->promptPrefix(), "Select All Composite");
    // Only the 5.2 step writes marker lines here, its start and end once each.
    EXPECT_EQ(migrationLines(),
              (std::vector<std::string>{"###Migrating to 5.2 version###", "###DONE... Migrating to 5.2 version###"}));
    // 10.3: the parent account, and the learners in the shared list with the
    // logged-in one handed over last, so it is the active one.
    EXPECT_EQ(User::countOfEntities(), 1u);
    const auto shared = configuration::AppConfiguration::getInstance().getStudents();
    ASSERT_EQ(shared.size(), 2u);
    for (const auto& record : shared) {
        // Only maya, the learner logged in before, is active in the shared list. Her grade is G1
        // and arlo's is G2.
        EXPECT_EQ(record.active, record.name == "maya") << record.name;
        EXPECT_EQ(record.grade, record.name == "maya" ? "G1" : "G2");
    }

    // Done once: the launch after queues nothing.
    relaunch();
    manager().migrate();
    EXPECT_FALSE(MainQueue::getSharedInstance().hasPendingJobs());
}

TEST_F(AppMigrationManagerTest, StepsThatNeedTheSkillRulesWaitForThem)
{
    installShippedContent();
    // A last version of 2.53.11 leaves a step that needs the rules next in line.
    installOldRelease("2.20", "2.53.11", [](const auto& context) { addLearner(context, 1, "maya"); });
    startStore();
    manager().migrate();
    runDueJobs();
    // 2.53.15 cannot run, so neither can the steps after it.
    EXPECT_EQ(lastVersion(), "2.53.11");
    // No step logged a marker, so none ran.
    EXPECT_TRUE(migrationLines().empty());
}

} // namespace
} // namespace quorvane
