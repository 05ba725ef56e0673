// Importing the learner list shared with sibling apps into the object store
// and the session.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "configuration/AppConfiguration.h"
#include "configuration/ConfigurationKeys.h"
#include "configuration/LocalStore.h"
#include "configuration/StudentGlobalServiceHandler.h"
#include "configuration/StudentRecord.h"
#include "configuration/StudentService.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/Grade.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentLevel.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "data/settings/Session.h"
#include "data/util/DeviceRegionUtil.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/startup/LaunchHooks.h"
#include "shell/startup/SharedLearnerImport.h"
#include "support/LogCapture.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

using configuration::ConfigurationKeys;
using configuration::StudentRecord;

// Bootstrapper that does nothing, installed for every test so the import creates no skill
// summaries and tests see only learner rows.
class ImportNoSummaries : public SkillSummaryBootstrapper {
public:
    void bootstrapForStudent(std::int32_t, const std::vector<std::string>&,
                             const std::shared_ptr<ManagedObjectContext>&) override
    {}
};

class SharedLearnerImportTest : public StoreTestFixture {
protected:
    // Seeds two grades, id 1 coded "KG" and id 2 coded "1", plus one scene, before the store
    // starts. The time zone is set outside India so, by default, the import makes no subscription
    // calls.
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed([](const auto& context) {
            const std::vector<std::pair<int, const char*>> grades{{1, "KG"}, {2, "1"}};
            for (const auto& [id, code] : grades) {
                auto grade = Grade::createManagedObjectInContext(context);
                grade->setEntityId(id);
                grade->setCode(code);
            }
            auto scene = Scene::createManagedObjectInContext(context);
            scene->setEntityId(1);
            scene->setName("intro");
            scene->setSequence(1);
        });
        startStore();
        SkillSummaryBootstrapper::slot.install(std::make_shared<ImportNoSummaries>());
        setTimeZone("Europe/Paris");
    }

    // Resets every process-wide singleton the tests touch, so one test's hooks, device sources,
    // caches or session cannot leak into the next; the store is torn down last.
    void TearDown() override
    {
        SkillSummaryBootstrapper::slot.install(nullptr);
        LaunchHooks::resetForTesting();
        DeviceInfo::resetSources();
        util::resetCachesForTesting();
        Session::getSharedInstance().terminateSession();
        StoreTestFixture::TearDown();
    }

    // Caches are reset after the sources change so code that read the time zone earlier sees the
    // new one.
    static void setTimeZone(const std::string& zone)
    {
        DeviceInfo::Sources sources;
        sources.timeZoneName = zone;
        DeviceInfo::setSources(sources);
        util::resetCachesForTesting();
    }

    // The default grade id 1 is the seeded "KG" grade.
    static void learner(const std::string& login, int gradeId = 1)
    {
        ASSERT_NE(StudentFacade::getSharedInstance().createParentAndStudentIfRequired(login, gradeId), nullptr);
    }

    // Writes the list through the shared handler, which stores it in the shared file that
    // sharedListFile names and the import reads.
    static void shareList(const std::vector<StudentRecord>& records)
    {
        configuration::StudentGlobalServiceHandler::getInstance().set(StudentRecord::listToJson(records));
    }

    static StudentRecord record(const std::string& name, const std::string& grade, bool active = false,
                                bool deleted = false)
    {
        StudentRecord r;
        r.name = name;
        r.grade = grade;
        r.active = active;
        r.deleted = deleted;
        return r;
    }

    // Logins are sorted so comparisons do not depend on fetch order; a learner without a login
    // shows as an empty string.
    static std::vector<std::string> logins()
    {
        std::vector<std::string> result;
        for (const auto& student : StudentFacade::getSharedInstance().fetchAllStudents()) {
            result.push_back(student->login().value_or(""));
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    // Returns nullopt when the learner is missing, has no grade, or the grade has no code.
    static std::optional<std::string> gradeOf(const std::string& login)
    {
        const auto student = Student::findByLogin(login);
        const auto grade = student ? student->grade() : nullptr;
        return grade ? grade->code() : std::nullopt;
    }

    // Runs one import whose go-home callback only counts calls in wentHome.
    void import()
    {
        SharedLearnerImport([this] { ++wentHome; }).run();
    }

    // Dereferences the lookup, so the learner must already exist.
    static void logIn(const std::string& login)
    {
        Session::getSharedInstance().beginSessionFor(*Student::findByLogin(login));
    }

    // A learner with one finished play holding `count` saved answers.
    static void learnerWithAnswers(const std::string& login, int count)
    {
        learner(login);
        const auto context = CoreDataStore::mainQueueContext();
        auto play = GamePlay::createManagedObjectInContext(context);
        play->setEntityId(GamePlay::nextEntityIdAfterPendingInContext(context));
        play->setStudent(Student::findByLogin(login));
        for (int i = 0; i < count; ++i) {
            auto equation = GamePlayEquation::createManagedObjectInContext(context);
            equation->setEntityId(GamePlayEquation::nextEntityIdAfterPendingInContext(context));
            equation->setGamePlay(play);
            equation->setEquation(std::to_string(i) + " + 1");
            equation->setAnswer(std::to_string(i + 1));
        }
        ASSERT_TRUE(context->save());
    }

    // Every saved answer, as the store holds it after a restart.
    std::vector<std::string> savedAnswers()
    {
        restartStore();
        std::vector<std::string> answers;
        for (const auto& equation : GamePlayEquation::findAll()) {
            answers.push_back(equation->equation().value_or("") + " = " + equation->answer().value_or(""));
        }
        std::sort(answers.begin(), answers.end());
        return answers;
    }

    static std::filesystem::path sharedListFile()
    {
        return FileLocations::sharedDirectory() / Pasteboard::fileNameForName(ConfigurationKeys::students);
    }

    static bool anyLineHas(const std::vector<std::string>& lines, const std::string& text)
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    int wentHome = 0;
};

// Maya is logged in and her old name is removed in the list while "Maia" is active, so the import
// must end her session and begin one for the new name.
TEST_F(SharedLearnerImportTest, NewRemovedRenamedAndCapitalisedLearners)
{
    learner("maya");
    learner("leo");
    logIn("maya");
    shareList({
        record("Nina", "1"), // new, in grade "1"
        record("Omar", ""), // new, no grade: KG
        record("Zed", "9"), // no such grade: skipped
        record("Leo", "KG", false, true), // deleted elsewhere, name capitalised there
        record("maya", "KG", false, true), // renamed: the old name deleted...
        record("Maia", "1", true), // ...and the new one active
    });

    import();

    // Logins are lowercase while the list's names keep their capitals: "Leo" removed matches
    // "leo", and "Zed" is skipped since no grade has code "9".
    EXPECT_EQ(logins(), (std::vector<std::string>{"maia", "nina", "omar"}));
    EXPECT_EQ(gradeOf("nina"), "1");
    EXPECT_EQ(gradeOf("omar"), "KG");
    EXPECT_EQ(Session::getSharedInstance().getLoggedInStudentLogin(), "maia")
        << "the playing learner was deleted, so the renamed one begins a session";
    EXPECT_EQ(wentHome, 1);

    import();
    // Running the same list again creates and removes nothing.
    EXPECT_EQ(logins(), (std::vector<std::string>{"maia", "nina", "omar"})) << "a second import changes nothing";
}

// Matching is case-insensitive, storing is not: a learner keeps the name the
// list gives, so sharing it back names the same record.
TEST_F(SharedLearnerImportTest, MixedCaseNamesSurviveImportShareBackAndReimport)
{
    const std::vector<std::string> names = {"Nina", "ZOË", "o'Brien", "mcKay"};
    shareList({record(names[0], "1", true), record(names[1], "KG"), record(names[2], "KG"), record(names[3], "1")});
    import();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto student = Student::findByLogin(name);
        ASSERT_TRUE(student);
        EXPECT_EQ(student->firstname(), name);
        EXPECT_EQ(student->lastname(), name);
        // Names are kept as given in first and last name, while the login is the lowercase form,
        // so "ZOË" is found as "zoë".
        EXPECT_EQ(student->login(), Student::lowercaseLogin(name));
    }

    // The learner screens choose learners by their names; each choice shares
    // the learner back.
    for (const std::string& name : {names[2], names[1], names[0]}) {
        // Choosing each learner by her first name shares her back; the loop ends on names[0], so
        // it is the one expected active.
        StudentFacade::getSharedInstance().fetchStudentInformation(*Student::findByLogin(name)->firstname(), 1);
    }
    const auto shared = configuration::AppConfiguration::getInstance().getStudents();
    std::vector<std::string> sharedNames;
    for (const auto& entry : shared) {
        sharedNames.push_back(entry.name);
        EXPECT_FALSE(entry.deleted) << entry.name;
        EXPECT_EQ(entry.active, entry.name == names[0]) << entry.name;
    }
    // The shared list keeps the original order and one record per learner, showing the share-back
    // matched existing records across case.
    EXPECT_EQ(sharedNames, names) << "no second record under another case";

    import();
    EXPECT_EQ(logins(), (std::vector<std::string>{"mckay", "nina", "o'brien", "zoë"}));
    EXPECT_EQ(configuration::AppConfiguration::getInstance().getStudents().size(), names.size());
}

// The list is read by login: records of one login in other letters are one
// learner, removed only when each says so, and where a removal stands in
// the list does not decide who plays.
TEST_F(SharedLearnerImportTest, OneLoginIsOneLearnerWhateverTheLettersOrOrderOfTheList)
{
    // For each case the list is applied to learners kida (one answer) and kidb (two answers), with
    // kidb playing; learners is the expected logins and playing the expected session login,
    // nullopt for nobody.
    struct Case {
        const char* name;
        std::vector<StudentRecord> list;
        std::vector<std::string> learners;
        std::optional<std::string> playing;
    };
    const std::vector<Case> cases = {
        {"a record of her login removed, another not",
         {record("Kidb", "KG", false, true), record("kidb", "KG", true)},
         {"kida", "kidb"},
         "kidb"},
        {"the same the other way round",
         {record("kidb", "KG", true), record("Kidb", "KG", false, true)},
         {"kida", "kidb"},
         "kidb"},
        {"every record of her login removed",
         {record("Kidb", "KG", false, true), record("KIDB", "KG", false, true)},
         {"kida"},
         std::nullopt},
        {"the playing learner removed after another active one",
         {record("kida", "KG", true), record("kidb", "KG", false, true)},
         {"kida"},
         "kida"},
        {"the playing learner removed before another active one",
         {record("kidb", "KG", false, true), record("kida", "KG", true)},
         {"kida"},
         "kida"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The learners of the case before, gone as a sibling's removal takes
        // them (the list had said so).
        for (const auto& student : StudentFacade::getSharedInstance().fetchAllStudents()) {
            StudentFacade::deleteStudentRows(student, true);
        }
        ASSERT_TRUE(CoreDataStore::mainQueueContext()->save());
        Session::getSharedInstance().terminateSession();
        learnerWithAnswers("kida", 1);
        learnerWithAnswers("kidb", 2);
        logIn("kidb");
        shareList(c.list);

        import();

        EXPECT_EQ(logins(), c.learners);
        EXPECT_EQ(Session::getSharedInstance().getLoggedInStudentLogin(), c.playing);
        const auto answers = savedAnswers();
        // Both learners kept means 1 + 2 = 3 answers; only kida kept means her 1.
        EXPECT_EQ(answers.size(), c.learners.size() == 2 ? 3u : 1u) << "a learner kept keeps her answers";
    }
}

// A kill between the store's save of a removal and the list's write left
// the list naming her: the next start tells the list, rather than making
// her again, empty.
TEST_F(SharedLearnerImportTest, ARemovalTheListWasNotToldOfIsToldAndNeverMadeAgain)
{
    learnerWithAnswers("kida", 1);
    learnerWithAnswers("kidb", 2);
    shareList({record("kida", "KG"), record("Kidb", "KG", true)});
    // The store removes kidb while the list still names her active, as a kill between the two
    // writes would leave it.
    StudentFacade::getSharedInstance().deleteStudentWithLogin("kidb");

    test::LogCapture log;
    import();

    EXPECT_EQ(logins(), std::vector<std::string>{"kida"});
    const auto shared = configuration::StudentService::getInstance().getGlobalStudents();
    ASSERT_EQ(shared.size(), 2u);
    // The list keeps both records, with kidb's second record now marked deleted rather than kidb
    // being made again.
    EXPECT_TRUE(shared[1].deleted) << "the list says the removal now";
    EXPECT_TRUE(anyLineHas(log.lines(), "1 told now, 0 still to tell"));
    import();
    const auto lines = log.lines();
    // The same capture spans both imports, so one "still to tell" line means the second import had
    // nothing to tell.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("still to tell") != std::string::npos; }),
              1)
        << "told once";
    EXPECT_EQ(logins(), std::vector<std::string>{"kida"});
}

TEST_F(SharedLearnerImportTest, TenThousandSharedLearnersAreImportedOnceInSavesOfManyLearners)
{
    constexpr int kLearners = 10000;
    std::vector<StudentRecord> records;
    for (int i = 1; i <= kLearners; ++i) {
        // Odd numbers get grade "KG" and even ones "1"; only learner 5000 is active.
        records.push_back(record("Learner " + std::to_string(i), i % 2 ? "KG" : "1", i == 5000));
    }
    // Neither extra record adds a learner, so the expected count stays 10000.
    records.push_back(record("learner 17", "KG")); // the same learner under another case
    // Removed in one record and not in another: kept, since a learner is
    // removed only when every record of her login says so.
    records.push_back(record("Learner 9", "KG", false, true));
    shareList(records);

    int commits = 0;
    // The commit hook counts each database commit; returning 0 lets each commit go ahead.
    sqlite3* handle = CoreDataStore::defaultStore().persistentStoreCoordinator(false)->database().handle();
    sqlite3_commit_hook(
        handle,
        [](void* counter) {
            ++*static_cast<int*>(counter);
            return 0;
        },
        &commits);
    import();
    // The hook is removed before the checks so the fetches and the restart below are not counted.
    sqlite3_commit_hook(handle, nullptr, nullptr);

    // A save per kLearnersPerSave new learners (a stop waits for one, not
    // for the whole list), and the few of the deletion of a saved learner;
    // never one per learner.
    constexpr int kSaves = kLearners / static_cast<int>(SharedLearnerImport::kLearnersPerSave);
    EXPECT_GE(commits, kSaves);
    EXPECT_LE(commits, kSaves + 10);
    const auto all = StudentFacade::getSharedInstance().fetchAllStudents();
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kLearners));
    std::set<std::string> distinct;
    std::set<std::int32_t> ids;
    for (const auto& student : all) {
        distinct.insert(student->login().value_or(""));
        // A missing id counts as 0, so distinct ids also show every learner got a real, different
        // one.
        ids.insert(student->entityId().value_or(0));
    }
    EXPECT_EQ(distinct.size(), all.size()) << "every learner once";
    EXPECT_EQ(ids.size(), all.size());
    // Learner 9 stays although one of her records is marked deleted.
    EXPECT_TRUE(Student::findByLogin("learner 9"));
    EXPECT_EQ(gradeOf("learner 2"), "1");
    EXPECT_EQ(StudentLevel::countOfEntities(), all.size()) << "each learner's rows were made and saved";
    // Learner 5000, the only active record, begins the session.
    EXPECT_EQ(Session::getSharedInstance().getLoggedInStudentLogin(), "learner 5000");

    // After a restart the count still reads 10000, so the learners were saved, not only created in
    // memory.
    restartStore();
    EXPECT_EQ(StudentFacade::getSharedInstance().count(), static_cast<std::size_t>(kLearners));
}

// A stop asked while a long list is imported ends the import at the next
// whole save: what is saved is whole learners, a save's worth at a time, and
// the rest comes at the next start.
TEST_F(SharedLearnerImportTest, AStopAskedDuringTheImportEndsItAfterAWholeSave)
{
    constexpr int kLearners = 1000;
    constexpr int kPerSave = static_cast<int>(SharedLearnerImport::kLearnersPerSave);
    std::vector<StudentRecord> records;
    for (int i = 1; i <= kLearners; ++i) {
        records.push_back(record("Learner " + std::to_string(i), "KG"));
    }
    shareList(records);
    // commitsBeforeTheStop is the commit count at which the stop predicate turns true; -1 means it
    // never does.
    struct Case {
        const char* name;
        // The store's commits before the stop is asked: 0, before the import.
        int commitsBeforeTheStop;
        int imported;
    };
    // Each start imports from where the last one stopped.
    const std::vector<Case> cases = {
        {"asked before the import", 0, 0},
        {"asked during the first save", 1, kPerSave},
        {"asked during the second save", 2, 3 * kPerSave},
        {"not asked", -1, kLearners},
    };
    sqlite3* handle = CoreDataStore::defaultStore().persistentStoreCoordinator(false)->database().handle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int commits = 0;
        sqlite3_commit_hook(
            handle,
            [](void* counter) {
                ++*static_cast<int*>(counter);
                return 0;
            },
            &commits);
        test::LogCapture log;
        // The second argument is polled as the stop request; with 0 it is true before any commit,
        // so nothing is imported.
        SharedLearnerImport([] {}, [&] { return commits >= c.commitsBeforeTheStop && c.commitsBeforeTheStop >= 0; })
            .run();
        sqlite3_commit_hook(handle, nullptr, nullptr);
        EXPECT_EQ(StudentFacade::getSharedInstance().count(), static_cast<std::size_t>(c.imported));
        EXPECT_EQ(StudentLevel::countOfEntities(), static_cast<std::size_t>(c.imported)) << "each learner saved whole";
        const auto lines = log.lines();
        // A line mentioning "stop" appears exactly when the import ended before the whole list.
        EXPECT_EQ(std::any_of(lines.begin(), lines.end(),
                              [](const std::string& line) { return line.find("stop") != std::string::npos; }),
                  c.imported < kLearners);
    }
}

TEST_F(SharedLearnerImportTest, ThePlayingLearnerIsSentHomeBeforeItsRowsAreDeleted)
{
    learner("maya");
    logIn("maya");
    shareList({record("MAYA", "KG", false, true)});
    bool existedAtHome = false;
    bool loggedInAtHome = false;
    // The home callback runs while maya still exists but after her session ended, so the home
    // screen never sees a learner whose rows are about to go.
    SharedLearnerImport([&] {
        existedAtHome = Student::findByLogin("maya") != nullptr;
        loggedInAtHome = Session::getSharedInstance().isStudentLoggedIn();
    }).run();

    EXPECT_TRUE(existedAtHome);
    EXPECT_FALSE(loggedInAtHome) << "the home screen finds nobody logged in";
    EXPECT_EQ(Student::findByLogin("maya"), nullptr);
    EXPECT_FALSE(Session::getSharedInstance().isStudentLoggedIn());
}

TEST_F(SharedLearnerImportTest, OnlyTheFirstActiveLearnerBeginsASessionAndALoggedInOneStays)
{
    // With two active records only the first, ann, begins a session.
    shareList({record("ann", "KG", true), record("bob", "KG", true)});
    import();
    EXPECT_EQ(Session::getSharedInstance().getLoggedInStudentLogin(), "ann");

    Session::getSharedInstance().terminateSession();
    // A learner already playing keeps her session even when another record is active, and she is
    // not sent home.
    logIn("bob");
    import();
    EXPECT_EQ(Session::getSharedInstance().getLoggedInStudentLogin(), "bob");
    EXPECT_EQ(wentHome, 0);
}

TEST_F(SharedLearnerImportTest, TheSkipSwitchLeavesEverythingAlone)
{
    learner("maya");
    // With the skip flag set the import leaves learners, session and email subscriptions as they
    // were.
    UserDefaults::standardUserDefaults().setBool(ConfigurationKeys::skipQuorvaneConfiguration, true);
    Session::getSharedInstance().subscribeUser("parent@example.com", true);
    shareList({record("maya", "KG", false, true), record("nina", "KG", true)});
    import();
    EXPECT_EQ(logins(), std::vector<std::string>{"maya"});
    EXPECT_FALSE(Session::getSharedInstance().isStudentLoggedIn());
    EXPECT_TRUE(Session::getSharedInstance().getEmailSubscriptions()->hasSubscriptions());
}

TEST_F(SharedLearnerImportTest, AnUnreadableSharedListIsSkippedWithoutStoppingTheStart)
{
    learner("maya");
    // The list text is cut off mid-object, so it does not parse; the import must return normally
    // and leave maya alone.
    configuration::StudentGlobalServiceHandler::getInstance().set("[{\"name\": ");
    EXPECT_NO_THROW(import());
    EXPECT_EQ(logins(), std::vector<std::string>{"maya"});
}

// A sibling app caught writing the list used to have it renamed away under
// its feet, and the list was gone for every app.
TEST_F(SharedLearnerImportTest, AHalfWrittenSharedListIsLeftAloneAndReadAgainLater)
{
    learnerWithAnswers("maya", 3);
    const std::vector<std::string> answers = savedAnswers();
    shareList({record("maya", "KG"), record("nina", "1")});
    import();
    ASSERT_EQ(logins(), (std::vector<std::string>{"maya", "nina"}));
    // This app's own stored copy of the list, which a failed read must leave unchanged.
    const std::string localBefore = configuration::getLocalValue(ConfigurationKeys::students);

    shareList({record("maya", "KG"), record("nina", "1"), record("omar", "1")});
    // The finished file's bytes, as the sibling would write them for the three-learner list, used
    // to build each partial version below.
    const std::string finished = *FileLocations::readFile(sharedListFile());
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"half of the file", finished.substr(0, finished.size() / 2)},
        {"just created, still empty", ""},
        {"all but the last byte", finished.substr(0, finished.size() - 1)},
        {"not yet a pasteboard", "{\"name\":\"com.quorvane.students\""},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // Overwrites the shared file with the partial bytes, as a sibling caught mid-write would
        // leave it.
        std::ofstream(sharedListFile(), std::ios::binary | std::ios::trunc) << file.bytes;
        test::LogCapture log;
        EXPECT_NO_THROW(import());

        EXPECT_EQ(logins(), (std::vector<std::string>{"maya", "nina"}));
        EXPECT_EQ(configuration::getLocalValue(ConfigurationKeys::students), localBefore)
            << "this app's copy is not emptied";
        EXPECT_EQ(FileLocations::readFile(sharedListFile()), file.bytes) << "the sibling's file is not touched";
        // The shared directory must hold only the list file, showing no renamed or moved copy was
        // made.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sharedDirectory()),
                                std::filesystem::directory_iterator()),
                  1)
            << "nothing renamed beside it";
        const auto lines = log.lines();
        // The log names the unreadable file exactly once per import.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.find(sharedListFile().string()) != std::string::npos;
                                }),
                  1)
            << "the parent's log says which file, once";
        EXPECT_TRUE(anyLineHas(lines, "read again next time"));
        EXPECT_EQ(savedAnswers(), answers);
    }

    // The sibling finishes writing; the next start reads the list.
    std::ofstream(sharedListFile(), std::ios::binary | std::ios::trunc) << finished;
    import();
    EXPECT_EQ(logins(), (std::vector<std::string>{"maya", "nina", "omar"}));
    EXPECT_EQ(savedAnswers(), answers);
}

// 150,000 short names within the old 4 MB bound blocked the first start for
// more than a minute and left a store of a gigabyte.
TEST_F(SharedLearnerImportTest, AListOfMoreLearnersThanTheLimitIsRefusedWhole)
{
    learnerWithAnswers("maya", 4);
    const std::vector<std::string> answers = savedAnswers();
    // As short as records get, so the list stays within the byte bound.
    const auto names = [](std::size_t count) {
        std::string text = "[";
        for (std::size_t i = 0; i < count; ++i) {
            text += (i == 0 ? "{\"name\":\"k" : ",{\"name\":\"k") + std::to_string(i) + "\"}";
        }
        return text + "]";
    };
    const struct {
        const char* name;
        std::size_t count;
    } lists[] = {
        {"150,000 short names", 150000},
        {"one past the limit", StudentRecord::kMaxLearners + 1},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        configuration::StudentGlobalServiceHandler::getInstance().set(names(list.count));
        const auto before = FileLocations::readFile(sharedListFile());
        // Precondition: the file must be within Pasteboard::kMaxFileBytes, otherwise the refusal
        // could come from size instead of count.
        ASSERT_LE(before->size(), Pasteboard::kMaxFileBytes) << "within the byte bound: only the count refuses it";
        test::LogCapture log;
        EXPECT_NO_THROW(import());

        EXPECT_EQ(logins(), std::vector<std::string>{"maya"});
        // The refused list is left in the shared file unchanged.
        EXPECT_EQ(FileLocations::readFile(sharedListFile()), before) << "another app's list is not cut";
        EXPECT_TRUE(anyLineHas(log.lines(), "more than " + std::to_string(StudentRecord::kMaxLearners) + " learners"));
        // The log reports the limit without printing any record of the list.
        EXPECT_FALSE(anyLineHas(log.lines(), "\"name\":\"k1\"")) << "the list itself is not printed";
        EXPECT_EQ(savedAnswers(), answers);
    }
}

// A list refused at every start used to log an error at every start: it is
// the sibling's to mend, and an error the first time only. The starts that
// find it unchanged say so in a plain line; a list the sibling writes anew
// is judged afresh.
TEST_F(SharedLearnerImportTest, ARefusedListIsAnErrorOnceWhileItStaysAsItIs)
{
    learner("maya");
    const std::vector<std::pair<const char*, std::string>> lists = {
        {"not a list of learners", R"([{"name":"Leo","grade_id":"2"}])"},
        {"not JSON", R"([{"name":)"},
    };
    // Counts lines starting with "error " (the level comes first through the "%l %v" log pattern)
    // and lines saying the list is the one refused before.
    const auto errorsAndStill = [](const test::LogCapture& log) {
        std::pair<int, int> counts;
        for (const auto& line : log.lines()) {
            counts.first += line.rfind("error ", 0) == 0 ? 1 : 0;
            counts.second += line.find("is still the one refused before") != std::string::npos ? 1 : 0;
        }
        return counts;
    };
    for (const auto& [what, text] : lists) {
        SCOPED_TRACE(what);
        configuration::StudentGlobalServiceHandler::getInstance().set(text);
        for (int start = 0; start < 3; ++start) {
            SCOPED_TRACE(start);
            test::LogCapture log("%l %v");
            import();
            // The first start logs one error and no plain line; the later starts log the plain
            // line only.
            EXPECT_EQ(errorsAndStill(log), (start == 0 ? std::pair{1, 0} : std::pair{0, 1}));
            // The next start, as the quit leaves the settings.
            UserDefaults::standardUserDefaults().synchronize();
            UserDefaults::resetStandardForTesting();
        }
        // The sibling writes it again, as refused as before.
        std::filesystem::last_write_time(sharedListFile(),
                                         std::filesystem::last_write_time(sharedListFile()) + std::chrono::seconds(1));
        test::LogCapture log("%l %v");
        import();
        EXPECT_EQ(errorsAndStill(log), (std::pair{1, 0}));
        EXPECT_EQ(logins(), std::vector<std::string>{"maya"});
    }
    // A list read again forgets the refusal.
    shareList({record("maya", "KG")});
    import();
    // A list that reads correctly clears the stored record of the refused list.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey(SharedLearnerImport::kRefusedListKey));
}

// The shared address signs up in India only; a removal made in a sibling
// app holds everywhere; a trip abroad keeps the parent's subscription.
TEST_F(SharedLearnerImportTest, ReportSubscriptionsFollowTheSharedAddressAndSurviveATripAbroad)
{
    struct Case {
        const char* zone;
        const char* shared; // "" stores the removal marker
        bool subscribed;
        std::vector<std::string> calls;
    };
    // Rows pair a zone, the shared address and whether the parent was subscribed with the expected
    // hook calls: an address only subscribes in Asia/Kolkata, a removal marker unsubscribes an
    // existing subscription in any zone, and with no subscription a removal calls nothing.
    const Case cases[] = {
        {"Europe/London", "parent@example.com", true, {}},
        {"Europe/London", "", true, {"unsubscribe old@example.com"}},
        {"Europe/London", "", false, {}},
        {"Asia/Kolkata", "parent@example.com", true, {"subscribe parent@example.com with offers"}},
        {"Asia/Kolkata", "", true, {"unsubscribe old@example.com"}},
        {"Asia/Kolkata", "", false, {}},
    };
    std::vector<std::string> calls;
    // The hooks only record their calls, so the session's stored subscriptions are changed by
    // nothing but the import's own logic.
    LaunchHooks::shared().subscribeUser.install([&](const std::string& email, bool offers) {
        calls.push_back("subscribe " + email + (offers ? " with offers" : ""));
    });
    LaunchHooks::shared().unSubscribeUser.install([&](const EmailSubscriptions& subscriptions) {
        calls.push_back("unsubscribe " + subscriptions.getFirst().value_or(EmailSubscription()).email);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.shared + (c.subscribed ? " subscribed" : ""));
        calls.clear();
        setTimeZone(c.zone);
        Session::getSharedInstance().removeEmailSubscriptions();
        if (c.subscribed) {
            Session::getSharedInstance().subscribeUser("old@example.com", false);
        }
        const std::string before = Session::getSharedInstance().getEmailSubscriptions()->toJSONString();
        configuration::AppConfiguration::getInstance().setUserEmail(c.shared);
        import();
        EXPECT_EQ(calls, c.calls);
        // The stored subscriptions are compared as JSON before and after, proving the import
        // itself did not change them.
        EXPECT_EQ(Session::getSharedInstance().getEmailSubscriptions()->toJSONString(), before)
            << "only the hooks change the subscription";
    }
}

} // namespace
} // namespace quorvane
