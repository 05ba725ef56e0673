#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/RealtimeDatabaseTree.h"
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
    const Case cases[] = {
        {"slashes collapse", {{"/a//b/", 1}}, {{"a", {{"b", 1}}}}},
        {"null removes the location", {{"a/b", 1}, {"a/c", 2}, {"a/b", nullptr}}, {{"a", {{"c", 2}}}}},
        {"removing below nothing leaves nothing", {{"x/y", nullptr}}, nullptr},
        {"a value below text turns it into an object", {{"a", "text"}, {"a/b", true}}, {{"a", {{"b", true}}}}},
        {"an index inside an array", {{"a", {1, 2, 3}}, {"a/1", "two"}}, {{"a", {1, "two", 3}}}},
        {"the root is replaced whole", {{"a", 1}, {"", {{"b", 2}}}}, {{"b", 2}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        RealtimeDatabaseTree tree;
        for (const Write& write : each.writes) {
            tree.set(write.path, write.value);
        }
        EXPECT_EQ(tree.getRoot(), each.expected);
    }
}

TEST_F(RealtimeDatabaseTreeTest, UpdateKeysArePathsAndReadsOfMissingPlacesAreNull)
{
    RealtimeDatabaseTree tree;
    tree.set("scores/ann", 3);
    tree.update("scores", {{"bob", 4}, {"cy/best", 9}});
    EXPECT_EQ(tree.get("scores"), (nlohmann::json{{"ann", 3}, {"bob", 4}, {"cy", {{"best", 9}}}}));
    EXPECT_EQ(tree.get("scores/ann/deeper"), nullptr);
    EXPECT_EQ(tree.get("scores/nobody"), nullptr);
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
        std::ofstream(file, std::ios::trunc) << foreign;
        RealtimeDatabaseTree tree;
        tree.set("left", 1);
        EXPECT_FALSE(tree.load(file));
        EXPECT_EQ(tree.get("left"), 1) << "a refused file leaves the tree as it was";
    }
}

} // namespace
} // namespace quorvane
