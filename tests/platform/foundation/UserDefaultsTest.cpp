/*
 * Exercises the process-wide settings store from UserDefaults::standardUserDefaults. The store
 * holds values in memory and writes them to one JSON file in the documents folder when synchronize
 * is called. Most tests set values, synchronize, then call restart, which drops the shared
 * instance and loads a fresh one from disk, so what survives the round trip is what a new launch
 * would see. Other tests damage the file, fill it with hostile contents or leave scratch files and
 * old copies behind. They then check which files remain, what the log reports and that later
 * writes still succeed.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/JsonNesting.h"
#include "platform/foundation/ProcessLock.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Both folders come from TestEnvironment, and settingsFile is rebuilt from documentsDirectory on
// each call, so it follows a change of folder.
class UserDefaultsTest : public TestEnvironment {
protected:
    UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }

    // As a new process would see the stored settings.
    UserDefaults& restart()
    {
        // Dropping the shared instance first makes the next standardUserDefaults call load from
        // the file, so a test sees only what synchronize wrote, not values still in memory.
        UserDefaults::resetStandardForTesting();
        return UserDefaults::standardUserDefaults();
    }

    fs::path settingsFile() const { return documentsDirectory() / UserDefaults::kFileName; }

    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // bytes are on disk before the next line runs; earlier contents are truncated.
    void writeSettingsFile(const std::string& bytes) const { std::ofstream(settingsFile(), std::ios::binary) << bytes; }
};

TEST_F(UserDefaultsTest, EveryKindOfValueSurvivesARestart)
{
    // A multibyte string checks that UTF-8 text is written and read back byte for byte.
    defaults().setString("name", "Zoë 🍬");
    defaults().setInteger("count", -42);
    // The int64 maximum cannot be held exactly by a double, so this row fails if integers pass
    // through floating point on the way.
    defaults().setInteger("big", std::numeric_limits<std::int64_t>::max());
    defaults().setDouble("ratio", 2.5);
    defaults().setBool("music", true);
    // A mixed array with a nested object checks that setObject keeps any JSON value, not only
    // scalars.
    defaults().setObject("list", json::array({1, "two", json{{"three", 3}}}));
    ASSERT_TRUE(defaults().synchronize());

    UserDefaults& reloaded = restart();
    EXPECT_EQ(reloaded.stringForKey("name"), "Zoë 🍬");
    EXPECT_EQ(reloaded.integerForKey("count"), -42);
    EXPECT_EQ(reloaded.integerForKey("big"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(reloaded.doubleForKey("ratio"), 2.5);
    EXPECT_TRUE(reloaded.boolForKey("music"));
    EXPECT_EQ(reloaded.objectForKey("list"), json::array({1, "two", json{{"three", 3}}}));
    // A key never set is absent, and stringForKey reports it as nullopt rather than as an empty
    // string.
    EXPECT_FALSE(reloaded.hasKey("missing"));
    EXPECT_EQ(reloaded.stringForKey("missing"), std::nullopt);
}

TEST_F(UserDefaultsTest, RemovedKeysStayRemovedAfterARestart)
{
    defaults().setString("a", "1");
    defaults().setString("b", "2");
    defaults().synchronize();
    defaults().removeObjectForKey("a");
    // Setting a null JSON value counts as removal: after the restart "b" is gone just like "a",
    // rather than being stored as null.
    defaults().setObject("b", json());
    defaults().synchronize();

    UserDefaults& reloaded = restart();
    EXPECT_FALSE(reloaded.hasKey("a"));
    EXPECT_FALSE(reloaded.hasKey("b"));
}

TEST_F(UserDefaultsTest, StoredValuesReadAsTheirDecimalText)
{
    struct Case {
        json stored;
        std::optional<std::string> text;
    };
    // Whole doubles read without a fraction (3.0 gives "3", -12.0 gives "-12"), 1e20 keeps its
    // exponent form, booleans read as "1" and "0", and arrays and objects have no text.
    const Case cases[] = {
        {json(42), "42"},
        {json(-7), "-7"},
        {json(0), "0"},
        {json(3.0), "3"},
        {json(-12.0), "-12"},
        {json(2.5), "2.5"},
        {json(0.1), "0.1"},
        {json(1e20), "1e+20"},
        {json(true), "1"},
        {json(false), "0"},
        {json("007"), "007"},
        {json::array({1}), std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const Case& c : cases) {
        // Each key is "k" followed by the value's own dump, e.g. "k42" or "k3.0", which gives
        // every row a distinct key.
        defaults().setObject("k" + c.stored.dump(), c.stored);
    }
    defaults().synchronize();

    // Also after a restart: a whole double must not come back as "3.0".
    for (UserDefaults* d : {&defaults(), &restart()}) {
        for (const Case& c : cases) {
            // Streaming the dump names the failing row in the test output.
            EXPECT_EQ(d->stringForKey("k" + c.stored.dump()), c.text) << c.stored.dump();
        }
    }
}

TEST_F(UserDefaultsTest, ValuesConvertBetweenKinds)
{
    struct Case {
        json stored;
        std::int64_t integer;
        double number;
        bool boolean;
    };
    // In these rows strings are read from a leading number after spaces or a sign ("+8abc" gives
    // 8), doubles go toward zero (2.9 gives 2, -2.9 gives -2), and values past the range clamp to
    // the int64 maximum. A string is true when it reads as YES or true, or as a non-zero integer,
    // so "-0.5" is false because its integer part is 0.
    const Case cases[] = {
        {json("12"), 12, 12.0, true},
        {json("  -3.7"), -3, -3.7, true},
        {json("-0.5"), 0, -0.5, false},
        {json("+8abc"), 8, 8.0, true},
        {json("abc"), 0, 0.0, false},
        {json(""), 0, 0.0, false},
        {json("YES"), 0, 0.0, true},
        {json("true"), 0, 0.0, true},
        {json("no"), 0, 0.0, false},
        {json("0"), 0, 0.0, false},
        {json("99999999999999999999"), std::numeric_limits<std::int64_t>::max(), 1e20, true},
        {json(2.9), 2, 2.9, true},
        {json(-2.9), -2, -2.9, true},
        {json(1e300), std::numeric_limits<std::int64_t>::max(), 1e300, true},
        {json(0.0), 0, 0.0, false},
        {json(true), 1, 1.0, true},
        {json(false), 0, 0.0, false},
        {json(std::numeric_limits<std::uint64_t>::max()), std::numeric_limits<std::int64_t>::max(),
         1.8446744073709552e19, true},
        {json::array({5}), 0, 0.0, false},
    };
    for (const Case& c : cases) {
        // Every row reuses one key, so each setObject replaces the last value and no earlier row
        // leaks into a check.
        defaults().setObject("key", c.stored);
        EXPECT_EQ(defaults().integerForKey("key"), c.integer) << c.stored.dump();
        // EXPECT_DOUBLE_EQ allows a few units of rounding, which the parsed "-3.7" and
        // 1.8446744073709552e19 (the nearest double to the uint64 maximum) need.
        EXPECT_DOUBLE_EQ(defaults().doubleForKey("key"), c.number) << c.stored.dump();
        EXPECT_EQ(defaults().boolForKey("key"), c.boolean) << c.stored.dump();
    }
    // An absent key reads as 0 and false, not as an error.
    EXPECT_EQ(defaults().integerForKey("absent"), 0);
    EXPECT_FALSE(defaults().boolForKey("absent"));
}

TEST_F(UserDefaultsTest, SynchronizeReplacesTheFileWholeAndLeavesNoTemporaryFiles)
{
    defaults().setString("first", "1");
    ASSERT_TRUE(defaults().synchronize());
    defaults().setString("second", "2");
    ASSERT_TRUE(defaults().synchronize());

    const auto text = FileLocations::readFile(settingsFile());
    ASSERT_TRUE(text);
    const json stored = json::parse(*text);
    // Both keys are present after the second write, so the file holds the whole current state, not
    // only the latest change.
    EXPECT_EQ(stored, (json{{"first", "1"}, {"second", "2"}}));

    // Any scratch file left by either write would show up here as a second name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{UserDefaults::kFileName});
}

TEST_F(UserDefaultsTest, AFailedSynchronizeReportsFailureAndKeepsTheChangesForTheNextOne)
{
    defaults().setString("kept", "old");
    ASSERT_TRUE(defaults().synchronize());

    // A folder in the file's place cannot be renamed over.
    defaults().setString("kept", "new");
    // A non-empty folder in the file's place makes the final rename fail.
    fs::remove(settingsFile());
    fs::create_directories(settingsFile() / "inside");
    EXPECT_FALSE(defaults().synchronize());
    // The failed write leaves the in-memory value alone, so the change is still there for the next
    // attempt.
    EXPECT_EQ(defaults().stringForKey("kept"), "new");

    // With the folder gone, the retry writes the change that failed earlier, and the restart shows
    // it reached the file.
    fs::remove_all(settingsFile());
    ASSERT_TRUE(defaults().synchronize());
    EXPECT_EQ(restart().stringForKey("kept"), "new");
}

TEST_F(UserDefaultsTest, TextThatIsNotUtf8DoesNotCostTheOtherSettings)
{
    // A lone 0xFF byte is not valid UTF-8 and cannot go into JSON text; the write must still
    // succeed and the valid key must survive it.
    defaults().setString("broken", std::string("a\xff", 2));
    defaults().setString("fine", "value");
    ASSERT_TRUE(defaults().synchronize());
    EXPECT_EQ(restart().stringForKey("fine"), "value");
}

TEST_F(UserDefaultsTest, ACorruptFileIsSetAsideAndReadAsEmpty)
{
    // The rows are cut-off JSON, JSON that is an array or a string rather than an object, and
    // bytes that are not JSON at all.
    const std::string corruptContents[] = {"{\"half\": ", "[1, 2, 3]", "\"text\"", std::string("\x00\x01", 2)};
    for (const std::string& bytes : corruptContents) {
        // Each row starts from an empty folder, so the previous row's copy does not push this one
        // to ".corrupt.1".
        fs::remove_all(documentsDirectory());
        fs::create_directories(documentsDirectory());
        writeSettingsFile(bytes);

        UserDefaults& reloaded = restart();
        EXPECT_FALSE(reloaded.hasKey("half"));
        const fs::path corrupt = settingsFile().string() + UserDefaults::kCorruptSuffix;
        EXPECT_EQ(FileLocations::readFile(corrupt), bytes) << "the damaged file must be kept as it was";
        // The damaged file is moved aside, not copied, which leaves the settings name free.
        EXPECT_FALSE(fs::exists(settingsFile()));

        reloaded.setString("after", "ok");
        ASSERT_TRUE(reloaded.synchronize());
        EXPECT_EQ(restart().stringForKey("after"), "ok");
        // A later good write must leave the set-aside copy untouched.
        EXPECT_EQ(FileLocations::readFile(corrupt), bytes);
    }
}

// Each would hang the start-up or exhaust the stack if read: they fail by
// ctest's timeout, not by a timed assertion.
TEST_F(UserDefaultsTest, HostileFilesAreSetAsideUnreadAndTheSettingsStartEmpty)
{
    // The second row puts kMaxDepth arrays inside the file's own object, so the deepest one sits
    // at kMaxDepth + 1 levels, one past the bound.
    const struct {
        const char* name;
        std::string bytes;
        // A file larger than the copies may take together is not kept.
        bool kept;
    } files[] = {
        {"nested 100,000 deep", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}", true},
        {"one level past the bound",
         "{\"a\": " + std::string(JsonNesting::kMaxDepth, '[') + std::string(JsonNesting::kMaxDepth, ']') + "}", true},
        {"50 MB", "{\"a\": \"" + std::string(50u * 1024u * 1024u, 'x') + "\"}", false},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        fs::remove_all(documentsDirectory());
        fs::create_directories(documentsDirectory());
        writeSettingsFile(file.bytes);

        UserDefaults& reloaded = restart();
        EXPECT_FALSE(reloaded.hasKey("a"));
        const fs::path corrupt = settingsFile().string() + UserDefaults::kCorruptSuffix;
        if (file.kept) {
            EXPECT_EQ(fs::file_size(corrupt), file.bytes.size()) << "kept as it was";
        } else {
            EXPECT_FALSE(fs::exists(corrupt));
        }
        ASSERT_TRUE(reloaded.synchronize());
        // Staying under 16 bytes shows the written file holds an almost empty object and none of
        // the hostile contents.
        EXPECT_LT(fs::file_size(settingsFile()), 16u);
    }
}

TEST_F(UserDefaultsTest, ValuesWithinTheBoundAreKeptAndDeeperOnesRefused)
{
    // The file's own object is one level; the value may use the rest.
    json inside = json::array();
    // The empty array is one level; the loop wraps it kMaxDepth - 2 times. With kMaxDepth 16 it
    // runs 14 times, giving 15 levels, and the file's object makes 16, exactly the bound.
    for (int level = 1; level < JsonNesting::kMaxDepth - 1; ++level) {
        inside = json::array({inside});
    }
    defaults().setObject("deepest", inside);
    defaults().setObject("too deep", json::array({inside}));
    // setObject refuses the deeper value at once, so memory never holds what the file could not be
    // read back with.
    EXPECT_FALSE(defaults().hasKey("too deep"));
    ASSERT_TRUE(defaults().synchronize());

    UserDefaults& reloaded = restart();
    EXPECT_EQ(reloaded.objectForKey("deepest"), inside);
    // No copy set aside shows the reader accepted a file written at the bound.
    EXPECT_FALSE(fs::exists(settingsFile().string() + UserDefaults::kCorruptSuffix));
}

TEST_F(UserDefaultsTest, AnEarlierCorruptCopyIsNotOverwritten)
{
    // Each load sets the damaged file aside; the second finds ".corrupt" taken and uses
    // ".corrupt.1" rather than replacing the first.
    writeSettingsFile("first damage");
    restart();
    writeSettingsFile("second damage");
    restart();

    const std::string base = settingsFile().string() + UserDefaults::kCorruptSuffix;
    EXPECT_EQ(FileLocations::readFile(base), "first damage");
    EXPECT_EQ(FileLocations::readFile(base + ".1"), "second damage");
}

// A settings file of 3.6 MB once grew to 4.8 MB when written, past what the
// reader takes, and every later start lost all settings. The learner logged
// in and the place in the story stand for the settings that must survive.
TEST_F(UserDefaultsTest, TheWriterNeverWritesAFileItsReaderRefuses)
{
    // About 60 bytes each when compact, half as much again when indented.
    const auto bigList = [](std::size_t count) {
        // Each element is an object with three fields; 70,500 of them pass 3.5 MB when compact,
        // while the two-space indented form passes kMaxFileBytes.
        json list = json::array();
        for (std::size_t i = 0; i < count; ++i) {
            list.push_back(json{{"name", "learner " + std::to_string(i)}, {"grade", "KG"}, {"grade_id", 1}});
        }
        return list;
    };
    const json list36 = bigList(70500);
    ASSERT_GT(list36.dump().size(), 3'500'000u);
    ASSERT_GT(list36.dump(2).size(), JsonNesting::kMaxFileBytes) << "the old writer's file would be refused";
    // A string of kMaxFileBytes characters makes the file pass the bound by itself once its quotes
    // and key are added.
    const std::string pastTheBound(JsonNesting::kMaxFileBytes, 'x');

    // The first row must be written whole because compact output fits. The second refuses the
    // oversized value and keeps "small". The third keeps the list but refuses the extra 700,000
    // bytes, which would take the total past kMaxFileBytes.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, json>> values;
        // What "big" holds after a restart.
        json expected;
        bool refusalLogged;
    } cases[] = {
        {"a 3.6 MB settings object", {{"big", list36}}, list36, false},
        {"a value that alone passes the bound", {{"big", "small"}, {"big", pastTheBound}}, "small", true},
        {"a second value that would pass it", {{"big", list36}, {"more", std::string(700'000, 'y')}}, list36, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(documentsDirectory());
        fs::create_directories(documentsDirectory());
        // Each row starts from an empty folder and a fresh instance, so sizes from earlier rows do
        // not add up.
        UserDefaults& fresh = restart();
        fresh.setString("loggedInStudent", "maya");
        fresh.setString("storyPlace", "Scene 12");
        // Capture starts after the two small keys are set, so only refusals caused by the row's
        // own values are counted.
        test::LogCapture log;
        for (const auto& [key, value] : c.values) {
            fresh.setObject(key, value);
        }
        EXPECT_EQ(fresh.objectForKey("big"), c.expected) << "memory holds what the file will";
        ASSERT_TRUE(fresh.synchronize());
        // A file within the reader's bound loads on the next start instead of being set aside.
        EXPECT_LE(fs::file_size(settingsFile()), JsonNesting::kMaxFileBytes);
        const std::vector<std::string> lines = log.lines();
        // Refusal is found through the log text "is not stored", so changing that message breaks
        // this check.
        const bool refused = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("is not stored") != std::string::npos;
        });
        EXPECT_EQ(refused, c.refusalLogged);

        UserDefaults& reloaded = restart();
        EXPECT_EQ(reloaded.stringForKey("loggedInStudent"), "maya");
        EXPECT_EQ(reloaded.stringForKey("storyPlace"), "Scene 12");
        EXPECT_EQ(reloaded.objectForKey("big"), c.expected);
        EXPECT_FALSE(reloaded.hasKey("more"));
        // No copy set aside after the restart shows the reader accepted the file the writer
        // produced.
        EXPECT_FALSE(fs::exists(settingsFile().string() + UserDefaults::kCorruptSuffix));
    }
}

// Each damaged settings file used to leave one more full-size copy.
TEST_F(UserDefaultsTest, DamagedCopiesAreLimitedInNumberAndSize)
{
    const std::string base = settingsFile().string() + UserDefaults::kCorruptSuffix;
    // leftBefore creates files named ".corrupt" plus each suffix, holding "old"; first and latest
    // are what ".corrupt" and ".corrupt.1" hold afterwards, with nullopt for no file. In the last
    // row "small" (5 bytes) plus kMaxCorruptCopiesBytes - 2 bytes would pass the limit by 3, so
    // the large copy is dropped.
    const struct {
        const char* name;
        // Copies an earlier version left, by suffix after ".corrupt".
        std::vector<std::string> leftBefore;
        std::vector<std::string> damaged;
        std::optional<std::string> first;
        std::optional<std::string> latest;
    } cases[] = {
        {"five damaged files in a row", {}, {"one", "two", "three", "four", "five"}, "one", "five"},
        {"copies an earlier version kept", {"", ".1", ".2", ".3", ".7"}, {"new"}, "old", "new"},
        {"a file too large to keep",
         {},
         {std::string(UserDefaults::kMaxCorruptCopiesBytes + 1, '{')},
         std::nullopt,
         std::nullopt},
        {"a large file after a kept one",
         {},
         {"small", std::string(UserDefaults::kMaxCorruptCopiesBytes - 2, '{')},
         "small",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(documentsDirectory());
        fs::create_directories(documentsDirectory());
        for (const std::string& suffix : c.leftBefore) {
            std::ofstream(base + suffix) << "old";
        }
        for (const std::string& bytes : c.damaged) {
            writeSettingsFile(bytes);
            // The load sets the damaged file aside, and the following synchronize must write a
            // good file whatever was kept.
            restart().setString("after", "ok");
            ASSERT_TRUE(UserDefaults::standardUserDefaults().synchronize());
        }
        EXPECT_EQ(FileLocations::readFile(base), c.first);
        EXPECT_EQ(FileLocations::readFile(base + ".1"), c.latest);
        std::uintmax_t copies = 0;
        std::uintmax_t bytes = 0;
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            // rfind at position 0 is a prefix test, so every name starting with the settings name
            // and ".corrupt" counts, including leftovers such as ".corrupt.7".
            if (entry.path().filename().string().rfind(std::string(UserDefaults::kFileName) + ".corrupt", 0) == 0) {
                ++copies;
                bytes += entry.file_size();
            }
        }
        EXPECT_LE(copies, 2u);
        EXPECT_LE(bytes, UserDefaults::kMaxCorruptCopiesBytes);
        EXPECT_EQ(restart().stringForKey("after"), "ok");
    }
}

// A kill between writing the settings' scratch file and renaming it over
// the settings leaves the scratch file behind; the next start, which holds
// the folder's lock before it loads, removes it. Nothing else goes: not a
// link (nor what it points to), a folder, another file's scratch file or a
// name only like one. Without the lock another copy of the game may be
// writing, so nothing goes at all.
TEST_F(UserDefaultsTest, AStartRemovesTheScratchFilesOfAKilledWriteAndNothingElse)
{
    enum class Kind { File, Link, Folder };
    struct Item {
        std::string name;
        Kind kind;
        bool scratch;
    };
    const std::string pid = std::to_string(::getpid());
    // Only the first two are scratch files, one named with this process's id and one with another
    // id. The rest are a link, a folder, a free-form suffix, an extra ending, a name without the
    // leading dot and another file's scratch name.
    const std::vector<Item> items = {
        {".UserDefaults.json.tmp-" + pid + "-0-a1b2c3", Kind::File, true},
        {".UserDefaults.json.tmp-17-12-0", Kind::File, true},
        {".UserDefaults.json.tmp-" + pid + "-1-a1b2c3", Kind::Link, false},
        {".UserDefaults.json.tmp-" + pid + "-2-a1b2c3", Kind::Folder, false},
        {".UserDefaults.json.tmp-notes", Kind::File, false},
        {".UserDefaults.json.tmp-" + pid + "-0-a1b2c3.old", Kind::File, false},
        {"UserDefaults.json.tmp-" + pid + "-0-a1b2c3", Kind::File, false},
        {".Pasteboard.json.tmp-" + pid + "-0-a1b2c3", Kind::File, false},
    };
    // The link's target lies outside the documents folder, so the final check shows removal did
    // not follow the link.
    const fs::path outside = temporaryDirectory() / "outside.json";
    fs::create_directories(outside.parent_path());
    std::ofstream(outside) << "{\"elsewhere\": 1}";
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "the folder locked" : "the folder not locked");
        fs::remove_all(documentsDirectory());
        fs::create_directories(documentsDirectory());
        writeSettingsFile("{\"kept\": \"yes\"}");
        for (const Item& item : items) {
            const fs::path path = documentsDirectory() / item.name;
            if (item.kind == Kind::Link) {
                fs::create_symlink(outside, path);
            } else if (item.kind == Kind::Folder) {
                fs::create_directories(path);
                std::ofstream(path / "inside") << "kept";
            } else {
                // Files hold cut-off JSON, as a write killed partway would leave.
                std::ofstream(path) << "{\"kept\": \"y";
            }
        }
        // In the locked pass the test takes the folder's lock itself before the restart; in the
        // other pass it is never acquired.
        ProcessLock lock;
        if (locked) {
            ASSERT_EQ(lock.acquire(documentsDirectory()), ProcessLock::Result::Acquired);
        }

        test::LogCapture log;
        EXPECT_EQ(restart().stringForKey("kept"), "yes");
        for (const Item& item : items) {
            std::error_code error;
            // symlink_status does not follow links, so a link counts as present whatever its
            // target; the error_code form does not throw for a missing name.
            EXPECT_EQ(fs::exists(fs::symlink_status(documentsDirectory() / item.name, error)),
                      !(locked && item.scratch))
                << item.name;
        }
        EXPECT_EQ(FileLocations::readFile(outside), "{\"elsewhere\": 1}");
        const auto lines = log.lines();
        // The log must report exactly two removals, once, in the locked pass and nothing in the
        // other.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.find("removed 2 scratch files") != std::string::npos;
                                }),
                  locked ? 1 : 0);
    }
}

TEST_F(UserDefaultsTest, LoadsFromTheDocumentsFolderInForceAfterAReset)
{
    defaults().setString("where", "first");
    defaults().synchronize();

    const fs::path other = temporaryDirectory() / "other";
    // The folder is switched before the reset, so the new instance starts empty and writes its
    // file in the new folder, not the first.
    FileLocations::setDocumentsDirectory(other);
    UserDefaults& moved = restart();
    EXPECT_FALSE(moved.hasKey("where"));
    moved.setString("where", "second");
    ASSERT_TRUE(moved.synchronize());
    EXPECT_TRUE(fs::exists(other / UserDefaults::kFileName));
    EXPECT_EQ(moved.filePath(), other / UserDefaults::kFileName);
}

} // namespace
} // namespace quorvane
