// Skeleton data read once is shared by the characters made from the same
// files: files written anew are read anew at once, another scale or atlas
// folder is its own data, and only the most recently used few are kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkeletonTest.h"

namespace quorvane {
namespace {

class SkeletonDataCacheTest : public SkeletonTest {
protected:
    const SkeletonData* dataOf(const std::string& json, const std::string& atlas, double scale = 1.0)
    {
        nodes.push_back(SkeletonNode::create(json, atlas, scale));
        return &nodes.back()->getSkeleton().getData();
    }

    // Keeps the nodes, so a freed data's address cannot come back for a new one.
    std::vector<std::shared_ptr<SkeletonNode>> nodes;
};

TEST_F(SkeletonDataCacheTest, TheSameFilesShareOneDataAndRewrittenFilesAreReadAgain)
{
    const std::string text = readFixture("two_bones.json");
    const std::string json = writeFile("shared/two_bones.json", text);
    const std::string atlas = writeFile("shared/two_bones.atlas", readFixture("two_bones.atlas"));
    const SkeletonData* first = dataOf(json, atlas);
    ASSERT_NE(first->findAnimation("idle"), nullptr);
    EXPECT_EQ(dataOf(json, atlas), first);
    EXPECT_NE(dataOf(json, atlas, 2.0), first);

    // Same length, written at once: only the text tells the files apart.
    std::string renamed = text;
    renamed.replace(renamed.find("\"idle\""), 6, "\"idlf\"");
    writeFile("shared/two_bones.json", renamed);
    const SkeletonData* rewritten = dataOf(json, atlas);
    EXPECT_NE(rewritten, first);
    EXPECT_NE(rewritten->findAnimation("idlf"), nullptr);
    EXPECT_EQ(rewritten->findAnimation("idle"), nullptr);

    // The same atlas text in another folder asks for other page files.
    const std::string elsewhere = writeFile("other/two_bones.atlas", readFixture("two_bones.atlas"));
    EXPECT_NE(dataOf(json, elsewhere), rewritten);
}

TEST_F(SkeletonDataCacheTest, OnlyTheMostRecentlyUsedDataAreKept)
{
    const std::string json = fixture("two_bones.json");
    const std::string atlas = fixture("two_bones.atlas");
    // Scales 1 to kMaxKept, then scale 1 used again: scale 2 is the oldest.
    std::vector<const SkeletonData*> made;
    for (std::size_t scale = 1; scale <= SkeletonDataCache::kMaxKept; ++scale) {
        made.push_back(dataOf(json, atlas, static_cast<double>(scale)));
    }
    EXPECT_EQ(SkeletonDataCache::getSharedInstance().getCount(), SkeletonDataCache::kMaxKept);
    EXPECT_EQ(dataOf(json, atlas, 1.0), made[0]);

    dataOf(json, atlas, 100.0);
    EXPECT_EQ(SkeletonDataCache::getSharedInstance().getCount(), SkeletonDataCache::kMaxKept);
    EXPECT_EQ(dataOf(json, atlas, 1.0), made[0]);
    EXPECT_EQ(dataOf(json, atlas, 3.0), made[2]);
    EXPECT_NE(dataOf(json, atlas, 2.0), made[1]);
}

TEST_F(SkeletonDataCacheTest, FailedLoadsAreNotKeptAndLogEachTime)
{
    const std::string atlas = fixture("two_bones.atlas");
    const std::string json = writeFile("broken/two_bones.json", "{\"format\": ");
    SkeletonLogCapture log;
    EXPECT_TRUE(SkeletonNode::create(json, atlas)->isEmpty());
    EXPECT_TRUE(SkeletonNode::create(json, atlas)->isEmpty());
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(SkeletonDataCache::getSharedInstance().getCount(), 0u);
}

} // namespace
} // namespace quorvane
