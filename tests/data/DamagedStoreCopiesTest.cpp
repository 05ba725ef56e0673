// Which damaged copies of the store stay in the data folder when there are
// too many: each folder below is a row of copies, oldest first, and the rule
// keeps the copies holding learners over those holding nothing, and never
// the last copy holding a learner.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/model/DamagedStoreCopies.h"
#include "data/model/GameLog.h"
#include "data/model/SetAsideOrder.h"
#include "data/model/Student.h"
#include "platform/store/DamagedStoreReader.h"
#include "platform/store/SqliteDatabase.h"
#include "support/LogCapture.h"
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
        // Another program's file: a Student table of its own shape with one
        // row of this login and a 2 MB blob, of `version`.
        bool foreign = false;
    };

    static Copy learner(const std::string& login, int answers, std::uintmax_t cutTo = 0)
    {
        return {login, answers, cutTo};
    }
    static Copy seed() { return {}; }
    static Copy noise(std::size_t size) { return {"", 0, 0, size}; }
    // Each of another stranger, so that none is held twice.
    static Copy foreign(int number, int version = 0)
    {
        return {"stranger-" + std::to_string(number), 0, 0, 0, version, true};
    }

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
        if (copy.foreign) {
            std::string error;
            auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWriteCreate, &error);
            ASSERT_TRUE(database
                        && database->execute("CREATE TABLE Student (pk INTEGER PRIMARY KEY, login TEXT, pad BLOB);"
                                             "INSERT INTO Student (login, pad) VALUES ('"
                                                 + copy.login + "', zeroblob(2000000));"
                                                 + "PRAGMA user_version = " + std::to_string(copy.version),
                                             &error))
                << error;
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
        // Another program's files hold no learner, whatever their rows say:
        // only the newest three stay.
        {"her copy before four foreign files",
         {learner("maya", 10), foreign(1), foreign(2), foreign(3, QuorvaneModel::kCurrentVersion), foreign(4)},
         {0, 2, 3, 4}},
        {"six foreign files", {foreign(1), foreign(2), foreign(3), foreign(4), foreign(5), foreign(6)}, {3, 4, 5}},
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

// Which copy is newer is told by the number the game gave its name, never
// by the date in it: a clock once ahead left names dated 2099, and numbers
// past nine sort before two as text. A number is one of any width, never
// taken for an earlier name. An earlier game's names, with no number, are
// older than every numbered one. Each copy holds her as much as the others,
// so only the newest three stay.
TEST_F(DamagedStoreCopiesTest, TheNewestCopiesAreThoseTheGameNumberedLast)
{
    struct Case {
        const char* name;
        // What follows the prefix, in the order the copies were set aside;
        // empty for the name the game gives next.
        std::vector<std::string> names;
        // The indexes of the copies left.
        std::vector<std::size_t> kept;
    };
    const std::vector<Case> cases = {
        {"a copy numbered after three dated 2099",
         {"20990101-000000", "20990102-000000", "20990103-000000", "1-20260101-000000"},
         {1, 2, 3}},
        {"numbers past nine",
         {"8-20260101-000000", "9-20260101-000000", "10-20260101-000000", "11-20200101-000000"},
         {1, 2, 3}},
        {"an earlier game's copies, two of one second, before numbered ones",
         {"20260101-000000", "20260101-000000.0002", "1-20200101-000000", "2-20200101-000000"},
         {1, 2, 3}},
        {"numbers of 18, 19, 20 and 23 digits",
         {"999999999999999999-20260101-000000", "1000000000000000000-20260101-000000",
          "99999999999999999999-20260101-000000", "10000000000000000000000-20260101-000000"},
         {1, 2, 3}},
        {"leading zeros",
         {"9-20260101-000000", "0010-20260101-000000", "0000000000000000000000011-20260101-000000",
          "12-20260101-000000"},
         {1, 2, 3}},
        {"the next name after the widest",
         {"20990101-000000", "999999999999999998-20260101-000000", "999999999999999999-20260101-000000", ""},
         {1, 2, 3}},
        {"the next name after one past any integer",
         {"1-20260101-000000", "99999999999999999999999999-20260101-000000", "", ""},
         {1, 2, 3}},
    };
    buildSeed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            fs::remove_all(entry.path());
        }
        std::vector<std::string> names;
        for (const std::string& name : c.names) {
            names.push_back(kPrefix
                            + (name.empty() ? SetAsideOrder::nextStamp(documentsDirectory(), {kPrefix}) : name));
            make(documentsDirectory() / names.back(), learner("maya", 10), 1);
        }
        std::vector<std::string> expected;
        for (const std::size_t i : c.kept) {
            expected.push_back(names[i]);
        }
        std::sort(expected.begin(), expected.end());

        DamagedStoreCopies::prune(documentsDirectory(), kPrefix, {seedPath()});
        EXPECT_EQ(remaining(), expected);
    }
}

// Another program's file is told from a store of ours by its schema, and
// damage never makes a store of ours foreign: it is then judged by what its
// pages hold, as before.
TEST_F(DamagedStoreCopiesTest, AStoreOfOursIsToldFromAnotherProgramsFileWhateverItsDamage)
{
    using Kinship = DamagedStoreReader::Kinship;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        Kinship kinship;
    };
    const auto ours = [this](const fs::path& path) { make(path, learner("maya", 40), 1); };
    const auto run = [](const fs::path& path, const std::string& sql) {
        std::string error;
        auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWriteCreate, &error);
        ASSERT_TRUE(database && database->execute(sql, &error)) << error;
    };
    const std::vector<Case> cases = {
        {"intact", ours, Kinship::Ours},
        {"a table of ours dropped",
         [&](const fs::path& path) {
             ours(path);
             run(path, "DROP TABLE GameLog");
         },
         Kinship::Ours},
        {"its header overwritten",
         [&](const fs::path& path) {
             ours(path);
             std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << std::string(100, 'x');
         },
         Kinship::Unknown},
        {"its schema's pages cut away",
         [&](const fs::path& path) {
             ours(path);
             fs::resize_file(path, 4096);
         },
         Kinship::Unknown},
        {"a Student table of another shape, of no version", [&](const fs::path& path) { make(path, foreign(1), 1); },
         Kinship::Foreign},
        {"a Student table of another shape, of our version",
         [&](const fs::path& path) { make(path, foreign(1, QuorvaneModel::kCurrentVersion), 1); }, Kinship::Foreign},
        {"none of our tables, of our version",
         [&](const fs::path& path) {
             run(path,
                 "CREATE TABLE notes (text TEXT); PRAGMA user_version = "
                     + std::to_string(QuorvaneModel::kCurrentVersion));
         },
         Kinship::Foreign},
        {"random bytes", [&](const fs::path& path) { make(path, noise(360448), 1); }, Kinship::Unknown},
    };
    buildSeed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = documentsDirectory() / "copy";
        fs::remove(path);
        c.make(path);
        std::string reason;
        EXPECT_EQ(DamagedStoreReader::kinshipOf(path, &QuorvaneModel::model, &reason), c.kinship) << reason;
        EXPECT_EQ(reason.empty(), c.kinship != Kinship::Foreign) << reason;
    }
}

// A copy is read once: what it is worth is recorded beside it and stands
// while the copy is as it was; a copy that changed is judged again, and the
// record goes with its copy.
TEST_F(DamagedStoreCopiesTest, ACopyIsJudgedOnceUntilItChanges)
{
    buildSeed();
    make(documentsDirectory() / nameOf(0), learner("maya", 10), 1);
    for (std::size_t i = 1; i < 4; ++i) {
        make(documentsDirectory() / nameOf(i), seed(), 1);
    }
    DamagedStoreCopies::prune(documentsDirectory(), kPrefix, {seedPath()});
    ASSERT_EQ(remaining(), (std::vector<std::string>{nameOf(0), nameOf(1), nameOf(2), nameOf(3)}));

    // Her copy's bytes changed in place, its size and time as they were:
    // what it was judged worth stands, however it reads now.
    const fs::path hers = documentsDirectory() / nameOf(0);
    const auto written = fs::last_write_time(hers);
    {
        std::fstream file(hers, std::ios::binary | std::ios::in | std::ios::out);
        file << std::string(fs::file_size(hers), 'x');
    }
    fs::last_write_time(hers, written);
    make(documentsDirectory() / nameOf(4), seed(), 1);
    DamagedStoreCopies::prune(documentsDirectory(), kPrefix, {seedPath()});
    EXPECT_EQ(remaining(), (std::vector<std::string>{nameOf(0), nameOf(2), nameOf(3), nameOf(4)}));

    // Changed as the time of change shows, it is judged again.
    fs::last_write_time(hers, written + std::chrono::seconds(1));
    DamagedStoreCopies::prune(documentsDirectory(), kPrefix, {seedPath()});
    EXPECT_EQ(remaining(), (std::vector<std::string>{nameOf(2), nameOf(3), nameOf(4)}));
    std::size_t records = 0;
    for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
        records += entry.path().filename().string().ends_with(DamagedStoreCopies::kWorthRecordSuffix);
    }
    EXPECT_EQ(records, 3u) << "one record a copy";
}

// A record of a copy's worth spares reading a copy that stays, but never
// lets one go: whatever a record made wrong says (with the copy's true
// size, time and inode), a copy goes only on what it and the copies left
// holding its learners hold, and a wrong record is written again.
TEST_F(DamagedStoreCopiesTest, ARecordOfWorthKeepsACopyButNeverLetsOneGo)
{
    const auto recordOf = [this](std::size_t index) {
        return documentsDirectory() / ("." + nameOf(index) + DamagedStoreCopies::kWorthRecordSuffix);
    };
    const auto readRecord = [&](std::size_t index) {
        std::ifstream in(recordOf(index));
        return nlohmann::json::parse(in, nullptr, false);
    };
    const auto editRecord = [&](std::size_t index, const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json record = readRecord(index);
        ASSERT_FALSE(record.is_discarded());
        edit(record);
        std::ofstream(recordOf(index), std::ios::trunc) << record.dump();
    };
    // Logins are recorded as hex.
    const auto hex = [](const std::string& login) {
        std::string text;
        for (const unsigned char c : login) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", c);
            text += digits;
        }
        return text;
    };
    struct Case {
        const char* name;
        // All kept by a first prune, which records their worth.
        std::vector<Copy> copies;
        std::function<void()> alter;
        // Made after `alter`, before the second prune.
        Copy added;
        std::vector<std::size_t> kept;
    };
    const std::vector<Case> cases = {
        {"her only copy's record says it holds nothing",
         {learner("maya", 10), seed(), seed(), seed()},
         [&] {
             editRecord(0, [](nlohmann::json& record) {
                 record["learners"] = nlohmann::json::array();
                 record["rows"] = 0;
             });
         },
         seed(),
         {0, 2, 3, 4}},
        // Her copy goes on a record of another copy that claims her.
        {"another copy's record says it holds her too",
         {learner("maya", 2), learner("ben", 10), learner("ben", 10), learner("ben", 10)},
         [&] { editRecord(1, [&](nlohmann::json& record) { record["learners"].push_back(hex("maya")); }); },
         learner("ben", 10),
         {0, 2, 3, 4}},
        {"her older copy's record says fewer rows than it holds",
         {learner("maya", 400), learner("maya", 400), learner("maya", 3), learner("maya", 400)},
         [&] { editRecord(0, [](nlohmann::json& record) { record["rows"] = 2; }); },
         learner("maya", 400),
         {0, 1, 2, 3, 4}},
        // Claiming more, a copy holding nothing still goes.
        {"a seed's record says it holds rows",
         {learner("maya", 10), seed(), learner("maya", 10), learner("maya", 10)},
         [&] { editRecord(1, [](nlohmann::json& record) { record["rows"] = 5; }); },
         learner("maya", 10),
         {2, 3, 4}},
        {"a record of random bytes says they hold her",
         {learner("maya", 10), noise(4096), learner("maya", 10), learner("maya", 10)},
         [&] {
             editRecord(1, [&](nlohmann::json& record) {
                 record["learners"] = {hex("maya")};
                 record["rows"] = 2;
             });
         },
         learner("maya", 10),
         {2, 3, 4}},
        // Her copy, garbled where its size, time and inode do not show, is
        // not read again while its record keeps it.
        {"true records",
         {learner("maya", 10), seed(), seed(), seed()},
         [&] {
             const fs::path hers = documentsDirectory() / nameOf(0);
             const auto written = fs::last_write_time(hers);
             std::fstream(hers, std::ios::binary | std::ios::in | std::ios::out)
                 << std::string(fs::file_size(hers), 'x');
             fs::last_write_time(hers, written);
         },
         seed(),
         {0, 2, 3, 4}},
    };
    buildSeed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            fs::remove_all(entry.path());
        }
        std::vector<std::string> all;
        for (std::size_t i = 0; i < c.copies.size(); ++i) {
            make(documentsDirectory() / nameOf(i), c.copies[i], static_cast<unsigned>(i + 1));
            all.push_back(nameOf(i));
        }
        DamagedStoreCopies::prune(documentsDirectory(), kPrefix, {seedPath()});
        ASSERT_EQ(remaining(), all);
        std::vector<nlohmann::json> truths;
        for (std::size_t i = 0; i < c.copies.size(); ++i) {
            truths.push_back(readRecord(i));
        }

        c.alter();
        make(documentsDirectory() / nameOf(c.copies.size()), c.added, 99);
        DamagedStoreCopies::prune(documentsDirectory(), kPrefix, {seedPath()});
        std::vector<std::string> expected;
        for (const std::size_t i : c.kept) {
            expected.push_back(nameOf(i));
        }
        EXPECT_EQ(remaining(), expected);
        for (const std::size_t i : c.kept) {
            if (i < truths.size()) {
                EXPECT_EQ(readRecord(i), truths[i]) << nameOf(i) << "'s record";
            }
        }
    }
}

// Past what a store of the game can hold nothing is read, however large the
// file says it is: a learner's page there is not looked at, one within the
// bound is found.
TEST_F(DamagedStoreCopiesTest, ACopyIsReadNoFurtherThanAStoreOfTheGameCanHold)
{
    buildSeed();
    const fs::path hers = documentsDirectory() / "hers";
    make(hers, learner("maya-learner", 0), 1);
    const std::string bytes = [&] {
        std::ifstream in(hers, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::size_t at = bytes.find("maya-learner");
    ASSERT_NE(at, std::string::npos);
    constexpr std::size_t kPage = 4096;
    const std::string herPage = bytes.substr(at / kPage * kPage, kPage);

    struct Case {
        const char* name;
        std::uintmax_t pageAt;
        bool found;
    };
    const std::vector<Case> cases = {
        {"her page within the bound", 8 * 1024 * 1024, true},
        {"her page past the bound", DamagedStoreReader::kMaxBytesRead + kPage, false},
    };
    DamagedStoreCopies::Clues clues;
    clues.names = {"maya-learner"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No header, a first page that does not parse, then zeros (sparse).
        const fs::path copy = documentsDirectory() / "copy";
        {
            std::ofstream out(copy, std::ios::binary | std::ios::trunc);
            out << std::string(kPage, '\xff');
            out.seekp(static_cast<std::streamoff>(c.pageAt));
            out << herPage;
        }
        test::LogCapture log;
        const auto worth = DamagedStoreCopies::worthOf(copy, clues);
        EXPECT_EQ(worth.learners.count("maya-learner") > 0, c.found);
        const auto lines = log.lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.find("holds more than a store of this game can") != std::string::npos;
                                }),
                  c.found ? 0 : 1);
        fs::remove(copy);
    }
}

} // namespace
} // namespace quorvane
