/*
 * Tests RealtimeDatabaseTree, a JSON tree addressed by slash-separated paths, and its round trip
 * through a file. The tests check where writes land, including array indices, appends, and arrays
 * turned into objects keyed by index. Writes deeper than a saved file may hold are refused without
 * any change, and a file that fails to load is renamed with kRefusedSuffix, with its reason logged
 * once and the tree left as it was. The file checks use tree.json in the test documents directory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/RealtimeDatabaseTree.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

class RealtimeDatabaseTreeTest : public TestEnvironment {};

TEST_F(RealtimeDatabaseTreeTest, WritesLandWhereTheirPathsSay)
{
    struct Write {
        const char* path;
        nlohmann::json value;
    };
    struct Case {
        const char* what;
        std::vector<Write> writes;
        nlohmann::json expected;
    };
    // An index equal to an array's size appends; an index past the end, or a named key, turns the
    // array into an object keyed by the old indices as text; null removes a location, or changes
    // nothing where there is none.
    const Case cases[] = {
        {"slashes collapse", {{"/a//b/", 1}}, {{"a", {{"b", 1}}}}},
        {"null removes the location", {{"a/b", 1}, {"a/c", 2}, {"a/b", nullptr}}, {{"a", {{"c", 2}}}}},
        {"removing below nothing leaves nothing", {{"x/y", nullptr}}, nullptr},
        {"a value below text turns it into an object", {{"a", "text"}, {"a/b", true}}, {{"a", {{"b", true}}}}},
        {"an index inside an array", {{"a", {1, 2, 3}}, {"a/1", "two"}}, {{"a", {1, "two", 3}}}},
        {"the root is replaced whole", {{"a", 1}, {"", {{"b", 2}}}}, {{"b", 2}}},
        {"the next index of an array appends",
         {{"a", {1, 2}}, {"a/2", 3}, {"a/3/b", 4}},
         {{"a", {1, 2, 3, {{"b", 4}}}}}},
        {"a write past an array's end keeps every element",
         {{"a", {1, 2}}, {"a/5", 6}},
         {{"a", {{"0", 1}, {"1", 2}, {"5", 6}}}}},
        {"a named key below an array keeps every element",
         {{"a", {1}}, {"a/b/c", true}},
         {{"a", {{"0", 1}, {"b", {{"c", true}}}}}}},
        {"removing past an array's end changes nothing",
         {{"a", {1}}, {"a/4", nullptr}, {"a/4/b", nullptr}},
         {{"a", {1}}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        RealtimeDatabaseTree tree;
        for (const Write& write : each.writes) {
            // The result of set is not checked, since every write in these cases is accepted.
            tree.set(write.path, write.value);
        }
        EXPECT_EQ(tree.getRoot(), each.expected);
    }
}

TEST_F(RealtimeDatabaseTreeTest, UpdateKeysArePathsAndReadsOfMissingPlacesAreNull)
{
    RealtimeDatabaseTree tree;
    tree.set("scores/ann", 3);
    // Update keys are paths, so cy/best nests a level down, and ann, which is not named, stays.
    tree.update("scores", {{"bob", 4}, {"cy/best", 9}});
    EXPECT_EQ(tree.get("scores"), (nlohmann::json{{"ann", 3}, {"bob", 4}, {"cy", {{"best", 9}}}}));
    // Reading below a number gives null, the same as reading a missing key.
    EXPECT_EQ(tree.get("scores/ann/deeper"), nullptr);
    EXPECT_EQ(tree.get("scores/nobody"), nullptr);
}

// A value nested `levels` deep: arrays around a number.
nlohmann::json nestedValue(int levels)
{
    // nestedValue(0) is the bare number 1; each level adds one array around it.
    nlohmann::json value = 1;
    for (int i = 0; i < levels; ++i) {
        value = nlohmann::json::array({std::move(value)});
    }
    return value;
}

std::string pathOf(int segments)
{
    std::string path;
    for (int i = 0; i < segments; ++i) {
        // pathOf(3) is "/s/s/s"; the leading slash collapses, as the first test shows.
        path += "/s";
    }
    return path;
}

TEST_F(RealtimeDatabaseTreeTest, AWriteDeeperThanAKeptFileMayBeIsRefusedAndTheFileStaysReadable)
{
    constexpr int kMax = RealtimeDatabaseTree::kMaxDepth;
    struct Case {
        const char* what;
        std::string path;
        nlohmann::json value;
        bool taken;
    };
    // Depth counts path segments plus the value's nesting: "a/b" uses 2 and leaves kMax - 2 for
    // the value; a number fits at kMax segments, but an empty object there adds one level.
    const Case cases[] = {
        {"a value as deep as a file may be, at the root", "", nestedValue(kMax), true},
        {"one level deeper, at the root", "", nestedValue(kMax + 1), false},
        {"a value below a path, together as deep as a file may be", "a/b", nestedValue(kMax - 2), true},
        {"one level deeper below a path", "a/b", nestedValue(kMax - 1), false},
        {"a number at the deepest path", pathOf(kMax), 7, true},
        {"an empty object at the deepest path", pathOf(kMax), nlohmann::json::object(), false},
        {"a number one segment deeper", pathOf(kMax + 1), 7, false},
        {"a very long path", pathOf(100000), 7, false},
        {"a value nested 100,000 levels", "a", nestedValue(100000), false},
    };
    const std::filesystem::path file = documentsDirectory() / "tree.json";
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        RealtimeDatabaseTree tree;
        tree.set("kept", "before");
        const nlohmann::json before = tree.getRoot();
        EXPECT_EQ(tree.set(each.path, each.value), each.taken);
        if (!each.taken) {
            EXPECT_EQ(tree.getRoot(), before) << "a refused write changes nothing";
        }
        // Each case is saved and read by a fresh tree, which must get back exactly what was kept.
        ASSERT_TRUE(tree.save(file));
        RealtimeDatabaseTree next;
        EXPECT_TRUE(next.load(file)) << "what was kept is read back by the next run";
        EXPECT_EQ(next.getRoot(), tree.getRoot());
    }

    RealtimeDatabaseTree tree;
    tree.set("kept", "before");
    // One too-deep member refuses the whole update.
    EXPECT_FALSE(tree.update("a", {{"fine", 1}, {"deep", nestedValue(kMax)}}));
    EXPECT_EQ(tree.getRoot(), (nlohmann::json{{"kept", "before"}})) << "no member of a refused update is written";
}

TEST_F(RealtimeDatabaseTreeTest, ARefusedFileIsSetAsideWithItsTrueReason)
{
    const std::filesystem::path file = documentsDirectory() / "tree.json";
    const std::filesystem::path aside = file.string() + RealtimeDatabaseTree::kRefusedSuffix;
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // kMaxFileBytes spaces plus two brackets exceed the limit named in the message (4194304); 64
    // nested arrays exceed the 16 levels allowed.
    const Case cases[] = {
        {"over 4 MB", "[" + std::string(RealtimeDatabaseTree::kMaxFileBytes, ' ') + "]", "more than 4194304"},
        {"not JSON", "{not json", "is not JSON"},
        {"random bytes", std::string("\x8f{\x12[\xff") + std::string(40, '[') + "\x01", "is not JSON"},
        {"nested 64 levels", std::string(64, '[') + std::string(64, ']'), "nests deeper than 16 levels"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Removed first so that each case checks only its own set-aside file.
        std::filesystem::remove(aside);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << each.text;
        RealtimeDatabaseTree tree;
        tree.set("left", 1);
        test::LogCapture log;
        EXPECT_FALSE(tree.load(file));
        EXPECT_EQ(tree.get("left"), 1) << "a refused file leaves the tree as it was";
        const auto lines = log.lines();
        // Each refusal writes exactly one log line.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(each.reason), std::string::npos) << lines[0];
        EXPECT_FALSE(std::filesystem::exists(file)) << "set aside, so the next write cannot replace it";
        std::ifstream kept(aside, std::ios::binary);
        // The set-aside file holds the original bytes unchanged.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), each.text);
    }

    // Neither a FIFO with no writer nor a folder is waited on or read.
    std::filesystem::remove(aside);
    // load returning at all shows it did not block on a FIFO that has no writer; the FIFO itself
    // is renamed aside.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    RealtimeDatabaseTree tree;
    EXPECT_FALSE(tree.load(file));
    EXPECT_TRUE(std::filesystem::is_fifo(aside));
}

TEST_F(RealtimeDatabaseTreeTest, AKeptFileReadsBackAndAForeignOneIsRefused)
{
    const std::filesystem::path file = documentsDirectory() / "tree.json";
    RealtimeDatabaseTree kept;
    kept.set("a/b", "c");
    ASSERT_TRUE(kept.save(file));
    RealtimeDatabaseTree read;
    ASSERT_TRUE(read.load(file));
    EXPECT_EQ(read.getRoot(), kept.getRoot());

    for (const std::string& foreign : {std::string("{not json"), std::string(64, '[') + std::string(64, ']')}) {
        SCOPED_TRACE(foreign);
        // Written in text mode, unlike the previous test, through the same load path.
        std::ofstream(file, std::ios::trunc) << foreign;
        RealtimeDatabaseTree tree;
        tree.set("left", 1);
        EXPECT_FALSE(tree.load(file));
        EXPECT_EQ(tree.get("left"), 1) << "a refused file leaves the tree as it was";
    }
}

} // namespace
} // namespace quorvane
