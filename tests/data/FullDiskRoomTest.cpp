// Answers made while the disk stays full: the room the store holds beside
// it takes them, so they outlive the process even if space never returns
// before it ends, and the room is taken again once space returns.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/model/GameLog.h"
#include "data/model/Scene.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/store/PersistentStore.h"
#include "support/FullDiskVfs.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class FullDiskRoomTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed([](const auto& context) {
            auto scene = Scene::createManagedObjectInContext(context);
            scene->setEntityId(1);
            scene->setName("intro");
        });
    }

    void TearDown() override
    {
        StoreTestFixture::TearDown();
        DiskSpace::resetForTesting();
    }

    // One answer, saved as the board saves each; long, so the store grows.
    static bool answer(int number)
    {
        const auto context = CoreDataStore::mainQueueContext();
        auto log = GameLog::createManagedObjectInContext(context);
        log->setEntityId(number);
        log->setEquation(std::to_string(number) + " + 1" + std::string(600, ' '));
        log->setResult(1);
        return context->save();
    }

    fs::path roomPath() const { return PersistentStore::roomPath(storePath()); }
};

TEST_F(FullDiskRoomTest, AnswersMadeWhileTheDiskStaysFullOutliveTheProcess)
{
    test::FullDiskVfs disk(documentsDirectory());
    startStore();
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(answer(i));
    }
    ASSERT_EQ(fs::file_size(roomPath()), DiskSpace::kSaveRoomBytes) << "room held while the disk has it";

    disk.fill();
    int saved = 0;
    for (int i = 4; i <= 15; ++i) {
        saved += answer(i) ? 1 : 0;
    }
    EXPECT_EQ(saved, 12) << "each answer reaches the store";
    EXPECT_LT(fs::file_size(roomPath()), DiskSpace::kSaveRoomBytes);
    EXPECT_TRUE(DiskSpace::isFull()) << "the parent is still told: the room runs out";

    // The game ends, or is ended, with the disk still full: its last save
    // finds nothing waiting, and the next launch, still on a full disk,
    // finds every answer.
    CoreDataStore::mainQueueContext()->save();
    restartStore();
    EXPECT_EQ(GameLog::countOfEntities(), 15u);

    // Space returns: the next answer is saved and the room is held again.
    disk.makeRoom();
    EXPECT_TRUE(answer(16));
    EXPECT_EQ(fs::file_size(roomPath()), DiskSpace::kSaveRoomBytes);
    EXPECT_FALSE(DiskSpace::isFull());
    restartStore();
    EXPECT_EQ(GameLog::countOfEntities(), 16u);
}

TEST_F(FullDiskRoomTest, AStoreFullForAnotherCauseKeepsItsRoom)
{
    startStore();
    ASSERT_TRUE(answer(1));
    sqlite3* handle = CoreDataStore::defaultStore().persistentStoreCoordinator(false)->database().handle();
    ASSERT_EQ(sqlite3_exec(handle, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    // The store may not grow: the answers fail once its last page is full.
    bool refused = false;
    for (int i = 2; i < 40 && !refused; ++i) {
        refused = !answer(i);
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(fs::file_size(roomPath()), DiskSpace::kSaveRoomBytes) << "the disk has room: none is given";
}

// An exit on a disk with no byte free can record nothing, not even that it
// failed: the start tells the full disk itself, and only while it is full.
TEST_F(FullDiskRoomTest, AStartOnAFullDiskTellsIt)
{
    startStore();
    ASSERT_TRUE(answer(1));
    for (const std::uintmax_t free : {std::uintmax_t{0}, DiskSpace::kSaveRoomBytes - 1, DiskSpace::kSaveRoomBytes}) {
        SCOPED_TRACE(free);
        DiskSpace::resetForTesting();
        DiskSpace::setFreeSpaceProbeForTesting([free](const fs::path&) { return free; });
        int told = 0;
        DiskSpace::setFullDiskListener([&](const fs::path&) { ++told; });
        restartStore();
        EXPECT_EQ(told, free < DiskSpace::kSaveRoomBytes ? 1 : 0);
        EXPECT_EQ(DiskSpace::isFull(), free < DiskSpace::kSaveRoomBytes);
    }
}

} // namespace
} // namespace quorvane
