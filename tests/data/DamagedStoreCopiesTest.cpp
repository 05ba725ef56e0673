// Which damaged copies of the store stay in the data folder when there are
// too many: each folder below is a row of copies, oldest first, and the rule
// keeps the copies holding learners over those holding nothing, and never
// the last copy holding a learner.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/model/DamagedStoreCopies.h"
#include "data/model/GameLog.h"
#include "data/model/Student.h"
#include "platform/store/SqliteDatabase.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "quorvane-model.sqlite.damaged-";

class DamagedStoreCopiesTest : public StoreTestFixture {
protected:
    // What a copy is made of.
    struct Copy {
        // Empty for a store without learners (the seed).
        std::string login;
        int answers = 0;
        // Cut to this many bytes (0: whole); noise: random bytes that never
        // were a store, of this size.
        std::uintmax_t cutTo = 0;
        std::size_t noise = 0;
        int version = QuorvaneModel::kCurrentVersion;
    };

    static Copy learner(const std::string& login, int answers, std::uintmax_t cutTo = 0)
    {
        return {login, answers, cutTo};
    }
    static Copy seed() { return {}; }
    static Copy noise(std::size_t size) { return {"", 0, 0, size}; }

    void make(const fs::path& path, const Copy& copy, unsigned seedOfNoise)
    {
        if (copy.noise > 0) {
            std::mt19937 random(seedOfNoise);
            std::string bytes(copy.noise, '\0');
            for (char& byte : bytes) {
                byte = static_cast<char>(random() & 0xff);
            }
            std::ofstream(path, std::ios::binary) << bytes;
            return;
        }
        buildStore(path, [&](const auto& context) {
            if (copy.login.empty()) {
                return;
            }
            auto student = Student::createManagedObjectInContext(context);
            student->setEntityId(1);
            student->setLogin(copy.login);
            for (int i = 0; i < copy.answers; ++i) {
                auto answer = GameLog::createManagedObjectInContext(context);
                answer->setEntityId(i + 1);
                answer->setEquation(std::to_string(i) + "+2");
            }
        });
        if (copy.version != QuorvaneModel::kCurrentVersion) {
            auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWrite);
            ASSERT_TRUE(database && database->setUserVersion(copy.version));
        }
        if (copy.cutTo > 0) {
            fs::resize_file(path, copy.cutTo);
        }
    }

    // The copies, not the records of their worth.
    std::vector<std::string> remaining() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            const std::string name = entry.path().filename().string();
            if (!name.ends_with(DamagedStoreCopies::kWorthRecordSuffix)) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string nameOf(std::size_t index)
    {
        char date[48];
        std::snprintf(date, sizeof date, "20260101-0000%02zu", index);
        return kPrefix + std::string(date);
    }
};

TEST_F(DamagedStoreCopiesTest, CopiesHoldingLearnersOutliveCopiesHoldingNothingAndTheLastOfALearnerStays)
{
    struct Case {
        const char* name;
        std::vector<Copy> copies;
        // The indexes of the copies left.
        std::vector<std::size_t> kept;
    };
    buildSeed();
    const std::vector<Case> cases = {
        {"three or fewer are all kept", {seed(), noise(360448), learner("maya", 10)}, {0, 1, 2}},
        {"her copy before three seeds", {learner("maya", 400), seed(), seed(), seed()}, {0, 1, 2, 3}},
        {"her copy before four seeds", {learner("maya", 400), seed(), seed(), seed(), seed()}, {0, 2, 3, 4}},
        // Put back each time, she is in every copy: the newest three do.
        {"four equal copies of hers",
         {learner("maya", 400), learner("maya", 400), learner("maya", 400), learner("maya", 400)},
         {1, 2, 3}},
        {"her older copy holds more answers than a newer one",
         {learner("maya", 400), learner("maya", 400), learner("maya", 3), learner("maya", 400)},
         {0, 1, 2, 3}},
        // Cut short, her copy reads no further than the copies of the seed
        // cut alike, but still holds her; noise is worth nothing, however
        // large.
        {"her copy cut short before seeds cut alike",
         {learner("maya", 400, 100000), learner("", 0, 100000), learner("", 0, 100000), learner("", 0, 100000),
          learner("", 0, 100000)},
         {0, 2, 3, 4}},
        {"her copies cut short before larger noise",
         {learner("maya", 400, 100000), learner("maya", 400, 50000), noise(360448), noise(360448), noise(360448),
          noise(360448)},
         {0, 1, 3, 4, 5}},
        // At most five: the copies holding least go, the newest too.
        {"eight copies of hers",
         {learner("maya", 50), learner("maya", 60), learner("maya", 70), learner("maya", 80), learner("maya", 90),
          learner("maya", 1), learner("maya", 1), learner("maya", 1)},
         {0, 1, 2, 3, 4}},
        {"six copies of hers and noise",
         {learner("maya", 50), learner("maya", 60), learner("maya", 70), learner("maya", 80), learner("maya", 90),
          learner("maya", 100), noise(4096)},
         {1, 2, 3, 4, 5}},
        // Beyond five only when each copy is the last of a learner.
        {"seven learners, a copy each",
         {learner("ada", 5), learner("ben", 5), learner("cy", 5), learner("dee", 5), learner("eve", 5),
          learner("fay", 5), learner("gus", 5)},
         {0, 1, 2, 3, 4, 5, 6}},
        {"seven copies, the one holding least the last of her",
         {learner("maya", 1), learner("ben", 100), learner("ben", 90), learner("ben", 80), learner("ben", 70),
          learner("ben", 60), learner("ben", 50)},
         {0, 1, 2, 3, 4}},
        // A newer game's store is that game's: left alone, not counted.
        {"a newer game's copy before four seeds",
         {{"maya", 400, 0, 0, 99}, seed(), seed(), seed(), seed()},
         {0, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            fs::remove_all(entry.path());
        }
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.copies.size(); ++i) {
            make(documentsDirectory() / nameOf(i), c.copies[i], static_cast<unsigned>(i + 1));
        }
        for (const std::size_t i : c.kept) {
            expected.push_back(nameOf(i));
        }

        DamagedStoreCopies::prune(documentsDirectory(), kPrefix, {seedPath()});
        EXPECT_EQ(remaining(), expected);
    }
}

} // namespace
} // namespace quorvane
