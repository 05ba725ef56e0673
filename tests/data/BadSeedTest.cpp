// A seed store among the game's resources that does not open: the launch
// plays in memory and says so once, however often the store is asked to
// refresh itself from that seed (it used to apologise at every request).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/model/CoreDataStore.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/FileLocations.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class BadSeedTest : public StoreTestFixture {};

TEST_F(BadSeedTest, ASeedThatDoesNotOpenIsToldOnce)
{
    std::string noise;
    for (int i = 0; i < 8192; ++i) {
        noise += static_cast<char>((i * 7919) % 251);
    }
    const struct {
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"bytes that are no store", noise},
        {"a text file", "quorvane seed\n"},
    };
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.name);
        fs::remove_all(documentsDirectory());
        fs::create_directories(documentsDirectory());
        AlertCenter::defaultCenter().resetForTesting();
        ASSERT_TRUE(FileLocations::writeFileAtomically(seedPath(), seed.bytes));

        restartStore();
        // What the reference-data check asks of a store it finds empty.
        for (int request = 0; request < 3; ++request) {
            CoreDataStore::defaultStore().refreshPersistenceStore(false);
        }

        EXPECT_TRUE(CoreDataStore::defaultStore().isRunningInMemory());
        const auto& alerts = AlertCenter::defaultCenter().pendingAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, CoreDataStore::kInMemoryAlertTitle);
        EXPECT_EQ(alerts[0].message, CoreDataStore::kNoStoreMessage);
    }
}

} // namespace
} // namespace quorvane
