// The game binary on a folder whose store cannot be used, so the seed
// stands in for it: a device at the store's name (played in memory), or the
// store and its last good copy both emptied (started afresh). With no
// sibling's list to name her, the settings were the last file to know the
// learner; the default learner the seed's launch makes took her place there.
// The settings keep the folder's learner, and she plays again once her
// store is back and played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/TestEnvironment.h"

namespace quorvane::seedstandin {
namespace {

namespace fs = std::filesystem;
using flows::GameRun;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kStoreName = "quorvane-model.sqlite";

class SeedStandInLaunchTest : public TestEnvironment {
protected:
    fs::path data() const { return documentsDirectory() / folder; }
    fs::path shared() const { return temporaryDirectory() / "home" / "quorvane-shared"; }

    GameRun launch() const
    {
        GameRun run = flows::runGame(data(), {"--seconds", "2"}, shared().parent_path(), {}, 240);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        return run;
    }

    nlohmann::json settings() const
    {
        std::ifstream in(data() / "UserDefaults.json");
        return nlohmann::json::parse(in, nullptr, false);
    }

    // Whatever the settings say of learners: the one playing and the list.
    void expectSettingsKnowMia() const
    {
        const nlohmann::json values = settings();
        ASSERT_TRUE(values.is_object());
        EXPECT_EQ(values.value("studentLogin", ""), "mia");
        EXPECT_EQ(values.value("studentFirstName", ""), "Mia");
        EXPECT_EQ(values.dump().find("\"learner\""), std::string::npos) << values.dump();
    }

    std::string folder = "game";
};

TEST_F(SeedStandInLaunchTest, TheSettingsKeepTheFoldersLearnerWhileTheSeedStandsIn)
{
    struct Case {
        const char* title;
        std::function<void(const fs::path& data)> harm;
        // Whether her store put back is the one played. The seed put in the
        // store's place is saved as the last good copy at its exit, with the
        // default learner: her store put back lacks that learner, so the
        // start sets it aside and puts the copy back, and the settings,
        // held to that store, name nobody.
        bool herStorePlays;
    };
    const Case cases[] = {
        {"a device at the store's name",
         [](const fs::path& data) { fs::create_symlink("/dev/null", data / kStoreName); }, true},
        {"the store and its last good copy emptied",
         [](const fs::path& data) {
             std::ofstream(data / kStoreName, std::ios::trunc);
             std::ofstream(data / (std::string(kStoreName) + ".last-good"), std::ios::trunc);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        folder = c.title;
        // Mia comes from a sibling's list, which is then gone.
        flows::shareLearners(shared(), R"([{"name":"Mia","grade":"G1","active":true,"deleted":false}])");
        launch();
        ASSERT_EQ(flows::queryStore(data(), "SELECT login FROM Student"), (Rows{{"mia"}}));
        expectSettingsKnowMia();
        fs::remove_all(shared());
        const fs::path kept = data().parent_path() / (folder + "-store");
        fs::copy_file(data() / kStoreName, kept);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(data() / (std::string(kStoreName) + suffix));
        }

        c.harm(data());
        const GameRun standIn = launch();
        EXPECT_NE(standIn.log.find("Added default user - learner!"), std::string::npos) << standIn.log;
        expectSettingsKnowMia();

        // Her store back: she is the one playing, unless the store played is
        // another.
        fs::remove(data() / kStoreName);
        fs::copy_file(kept, data() / kStoreName);
        const GameRun back = launch();
        if (c.herStorePlays) {
            expectSettingsKnowMia();
        } else {
            EXPECT_EQ(flows::queryStore(data(), "SELECT login FROM Student"), (Rows{{"learner"}}));
            EXPECT_NE(back.log.find("The settings name 'mia' (id 1) as the learner playing, whom the store does not "
                                    "hold"),
                      std::string::npos)
                << back.log;
            EXPECT_FALSE(settings().contains("studentLogin")) << settings().dump();
        }
    }
}

} // namespace
} // namespace quorvane::seedstandin
