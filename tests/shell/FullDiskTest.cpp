// A full disk in the middle of play: nothing saved is lost, what waits is
// saved once space returns, the child is told once and the parent's log
// says which folder is full, and a first launch leaves no empty store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/accounts/StudentFacade.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/Grade.h"
#include "data/model/Student.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/SqliteDatabase.h"
#include "shell/startup/FullDiskAlert.h"
#include "support/LogCapture.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class FullDiskNoSummaries : public SkillSummaryBootstrapper {
public:
    void bootstrapForStudent(std::int32_t, const std::vector<std::string>&,
                             const std::shared_ptr<ManagedObjectContext>&) override
    {}
};

class FullDiskTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed([](const auto& context) {
            auto grade = Grade::createManagedObjectInContext(context);
            grade->setEntityId(1);
            grade->setCode("KG");
        });
        SkillSummaryBootstrapper::slot.install(std::make_shared<FullDiskNoSummaries>());
        FullDiskAlert::install();
    }

    void TearDown() override
    {
        SkillSummaryBootstrapper::slot.install(nullptr);
        StoreTestFixture::TearDown();
    }

    // One answer of the round, saved as the board saves each one. Long
    // equations, so the store must grow to hold them.
    static bool answer(int number)
    {
        const auto context = CoreDataStore::mainQueueContext();
        auto play = GamePlay::fetchUniqueWithPredicate(std::nullopt);
        auto equation = GamePlayEquation::createManagedObjectInContext(context);
        equation->setEntityId(GamePlayEquation::nextEntityIdAfterPendingInContext(context));
        equation->setGamePlay(play);
        equation->setEquation(std::to_string(number) + " + 1" + std::string(600, ' '));
        equation->setAnswer(std::to_string(number + 1));
        return context->save();
    }

    // The learner "maya" with a round begun and `count` answers saved.
    static void learnerWithAnswers(int count)
    {
        ASSERT_NE(StudentFacade::getSharedInstance().createParentAndStudentIfRequired("maya", 1), nullptr);
        const auto context = CoreDataStore::mainQueueContext();
        auto play = GamePlay::createManagedObjectInContext(context);
        play->setEntityId(1);
        play->setStudent(Student::findByLogin("maya"));
        ASSERT_TRUE(context->save());
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(answer(i));
        }
    }

    // The store may not grow past its present size: SQLite then fails the
    // write as it does on a full disk (SQLITE_FULL).
    static void limitStoreGrowth(bool limited)
    {
        sqlite3* handle = CoreDataStore::defaultStore().persistentStoreCoordinator(false)->database().handle();
        const std::string sql = limited ? "PRAGMA max_page_count = 1" : "PRAGMA max_page_count = 1073741823";
        // A limit below the present size is raised to it.
        ASSERT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }

    static void settingsWritesFail(bool failing)
    {
        DiskSpace::setWriteFaultForTesting(failing ? DiskSpace::WriteFault([](const fs::path&) { return ENOSPC; })
                                                   : DiskSpace::WriteFault());
    }

    std::vector<AlertCenter::Alert> alertsShown()
    {
        runDueJobs();
        return AlertCenter::defaultCenter().pendingAlerts();
    }

    static bool anyLineHas(const std::vector<std::string>& lines, const std::string& text)
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

// The PNG copies of the art filled a 1 MB disk; 5 of 13 answers were kept
// and nothing was shown.
TEST_F(FullDiskTest, ARoundOnAFullDiskKeepsEveryAnswerAndSaysSoOnce)
{
    const struct {
        const char* name;
        bool storeFull;
        bool settingsFull;
    } cases[] = {
        {"the store cannot grow", true, false},
        {"the settings cannot be written", false, true},
        {"neither", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(documentsDirectory());
        fs::create_directories(documentsDirectory());
        AlertCenter::defaultCenter().resetForTesting();
        DiskSpace::resetForTesting();
        FullDiskAlert::install();
        UserDefaults::resetStandardForTesting();
        restartStore();
        learnerWithAnswers(5);

        test::LogCapture log;
        limitStoreGrowth(c.storeFull);
        settingsWritesFail(c.settingsFull);
        int savedWhileFull = 0;
        for (int i = 5; i < 13; ++i) {
            savedWhileFull += answer(i) ? 1 : 0;
            UserDefaults::standardUserDefaults().setInteger("answersPlayed", i + 1);
            UserDefaults::standardUserDefaults().synchronize();
        }
        EXPECT_LT(savedWhileFull, c.storeFull ? 8 : 9);

        const auto alerts = alertsShown();
        ASSERT_EQ(alerts.size(), 1u) << "told once, not at every failed save";
        EXPECT_EQ(alerts[0].title, FullDiskAlert::kTitle);
        const auto lines = log.lines();
        EXPECT_TRUE(anyLineHas(lines, "The disk of the folder " + documentsDirectory().string() + " is full"));
        EXPECT_TRUE(anyLineHas(lines, "bytes") && anyLineHas(lines, "are freed there")) << "how much it needs";
        EXPECT_FALSE(anyLineHas(lines, "Input/output error"));

        // Space returns: the next save takes what waited.
        limitStoreGrowth(false);
        settingsWritesFail(false);
        EXPECT_TRUE(answer(13));
        EXPECT_TRUE(UserDefaults::standardUserDefaults().synchronize());
        EXPECT_TRUE(anyLineHas(log.lines(), "has space again"));

        restartStore();
        UserDefaults::resetStandardForTesting();
        ASSERT_NE(Student::findByLogin("maya"), nullptr);
        EXPECT_EQ(GamePlayEquation::findAll().size(), 14u) << "every answer, those played while full too";
        EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey("answersPlayed"), 13);
        EXPECT_EQ(alertsShown().size(), 1u);
    }
}

TEST_F(FullDiskTest, AFirstLaunchWithoutSpaceLeavesNoEmptyStore)
{
    DiskSpace::setWriteFaultForTesting(
        [this](const fs::path& path) { return path.parent_path() == documentsDirectory() ? ENOSPC : 0; });
    test::LogCapture log;
    startStore();

    EXPECT_FALSE(fs::exists(storePath())) << "an empty file would be taken for a damaged store next time";
    EXPECT_TRUE(CoreDataStore::defaultStore().isRunningInMemory());
    const auto alerts = alertsShown();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, FullDiskAlert::kTitle);
    EXPECT_TRUE(anyLineHas(log.lines(), "The disk of the folder " + documentsDirectory().string() + " is full"));
    EXPECT_FALSE(anyLineHas(log.lines(), "Input/output error"));

    // Space freed: the next launch installs the seed and keeps what is played.
    DiskSpace::resetForTesting();
    restartStore();
    ASSERT_TRUE(fs::exists(storePath()));
    EXPECT_GT(fs::file_size(storePath()), 0u);
    EXPECT_FALSE(CoreDataStore::defaultStore().isRunningInMemory());
    learnerWithAnswers(2);
    restartStore();
    EXPECT_NE(Student::findByLogin("maya"), nullptr);
    EXPECT_EQ(GamePlayEquation::findAll().size(), 2u);
}

} // namespace
} // namespace quorvane
