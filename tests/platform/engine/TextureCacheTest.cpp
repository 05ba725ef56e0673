// Which textures a purge of the texture cache keeps: the most recently used
// idle ones within the idle budget, every one still held, no one-off picture
// from memory once idle, none on a memory warning; the idle ones kept
// without the back end's copy.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/FileLocations.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

class TextureCacheTest : public EngineTest {
protected:
    TextureCache& cache() { return TextureCache::getSharedInstance(); }

    // A square texture of side x side pixels (side x side x 4 bytes) under `key`.
    void add(const std::string& key, int side)
    {
        cache().addTexture(Texture2D::create(Image(side, side, Color::white())), key);
    }

    std::set<std::string> cachedOf(const std::vector<std::string>& keys)
    {
        std::set<std::string> found;
        for (const auto& key : keys) {
            if (cache().textureForKey(key)) {
                found.insert(key);
            }
        }
        return found;
    }
};

TEST_F(TextureCacheTest, PurgeKeepsTheMostRecentlyUsedIdleTexturesWithinTheBudget)
{
    // Sides 10, 20 and 10 pixels: 400, 1600 and 400 bytes, added in the order
    // a, b, c unless a lookup says otherwise.
    struct Case {
        const char* name;
        std::size_t budget;
        std::vector<std::string> lookedUpAfterwards;
        std::set<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"no budget keeps nothing", 0, {}, {}},
        {"room for everything keeps everything", 2400, {}, {"a", "b", "c"}},
        {"exactly the newest two", 2000, {}, {"b", "c"}},
        {"a newer one that overflows is dropped, an older small one still fits", 800, {}, {"a", "c"}},
        {"a lookup makes a texture the newest", 2000, {"a"}, {"a", "c"}},
        {"lookups in order set the ranking", 2000, {"a", "b"}, {"a", "b"}},
        {"one byte short of the newest drops it", 399, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache().removeAllTextures();
        add("a", 10);
        add("b", 20);
        add("c", 10);
        for (const auto& key : c.lookedUpAfterwards) {
            ASSERT_NE(cache().textureForKey(key), nullptr);
        }
        cache().setIdleBudgetBytes(c.budget);
        cache().removeUnusedTextures();
        EXPECT_EQ(cachedOf({"a", "b", "c"}), c.kept);
    }
}

TEST_F(TextureCacheTest, HeldTexturesStayOutsideTheBudgetAndRankAsSeenAtThePurge)
{
    add("shown", 10);
    auto shown = cache().textureForKey("shown");
    add("idle", 10);
    cache().setIdleBudgetBytes(0);
    cache().removeUnusedTextures();
    EXPECT_EQ(cachedOf({"shown", "idle"}), (std::set<std::string>{"shown"}));

    // "shown" was loaded before "later", but it was still on screen at the
    // last purge, after "later" was last asked for.
    add("later", 10);
    cache().setIdleBudgetBytes(1'000'000);
    cache().removeUnusedTextures();
    shown.reset();
    cache().setIdleBudgetBytes(400);
    cache().removeUnusedTextures();
    EXPECT_EQ(cachedOf({"shown", "later"}), (std::set<std::string>{"shown"}));
}

// A drawn texture carries the back end's copy of its pixels, as large again;
// an idle one kept for the next board gives it up, one still shown keeps it.
TEST_F(TextureCacheTest, IdleTexturesKeptByThePurgeGiveUpTheBackEndsCopy)
{
    const auto backend = std::make_shared<int>(0);
    add("shown", 10);
    add("idle", 10);
    const auto shown = cache().textureForKey("shown");
    for (const auto& key : {"shown", "idle"}) {
        cache().textureForKey(key)->setBackendHandle(backend, std::make_shared<int>(1));
    }
    const std::weak_ptr<void> idleCopy = cache().textureForKey("idle")->getBackendHandle(backend);
    ASSERT_FALSE(idleCopy.expired());

    cache().removeUnusedTextures();
    ASSERT_EQ(cachedOf({"shown", "idle"}), (std::set<std::string>{"shown", "idle"}));
    EXPECT_EQ(cache().textureForKey("idle")->getBackendHandle(backend), nullptr);
    EXPECT_TRUE(idleCopy.expired());
    EXPECT_NE(shown->getBackendHandle(backend), nullptr);
}

TEST_F(TextureCacheTest, MemoryWarningDropsEveryIdleTextureWhateverTheBudget)
{
    add("idle", 10);
    add("shown", 20);
    const auto shown = cache().textureForKey("shown");
    EXPECT_EQ(cache().getTextureBytes(), 400u + 1600u);
    ASSERT_GT(cache().getIdleBudgetBytes(), 400u);

    director().purgeCachedData();
    EXPECT_EQ(cachedOf({"idle", "shown"}), (std::set<std::string>{"shown"}));
    EXPECT_EQ(cache().getTextureBytes(), 1600u);

    cache().addImage(Image(10, 10), "idle");
    cache().removeAllUnusedTextures();
    EXPECT_EQ(cache().getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, PicturesFromImagesInMemoryLeaveAsSoonAsTheyAreIdle)
{
    // A screen backdrop comes under a new key each time: keeping it idle
    // would only crowd the board's art out of the budget.
    cache().addImage(Image(10, 10), "backdrop-1");
    auto shown = cache().addImage(Image(10, 10), "backdrop-2");
    add("art", 10);
    ASSERT_GT(cache().getIdleBudgetBytes(), 3u * 400u);
    cache().removeUnusedTextures();
    EXPECT_EQ(cachedOf({"backdrop-1", "backdrop-2", "art"}), (std::set<std::string>{"backdrop-2", "art"}));
    shown.reset();
    cache().removeUnusedTextures();
    EXPECT_EQ(cachedOf({"backdrop-1", "backdrop-2", "art"}), (std::set<std::string>{"art"}));
}

// Anyone may put a picture outside the bundle: those share one budget of
// decoded bytes a run, charged on their headers; the bundle's own pictures
// are never charged, whichever way their path is written.
TEST_F(TextureCacheTest, PicturesFromOutsideTheBundleShareOneBudgetOfDecodedBytes)
{
    const std::filesystem::path bundle = temporaryDirectory() / "bundle";
    const std::filesystem::path outside = temporaryDirectory() / "outside";
    FileLocations::setBundleRoot(bundle);
    std::filesystem::create_directories(bundle / "art");
    std::filesystem::create_directories(outside);
    // 10x10 pixels decode to 400 bytes.
    for (const auto& file : {bundle / "art/a.png", bundle / "art/b.png", outside / "first.png", outside / "second.png",
                             outside / "bundle/art/c.png"}) {
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(Image(10, 10, Color::white()).savePng(file));
    }
    cache().getOutsideDecodeBudget() = DecodeBudget(400 + 399);

    const struct {
        const char* name;
        std::string path;
        bool loaded;
        std::uint64_t remaining;
    } loads[] = {
        {"a bundle path", "art/a.png", true, 799},
        {"the bundle's file by its full path", (bundle / "art/../art/b.png").string(), true, 799},
        {"a file outside the bundle", (outside / "first.png").string(), true, 399},
        {"another one, past the budget", (outside / "second.png").string(), false, 399},
        {"a folder named like the bundle elsewhere", (outside / "bundle/art/c.png").string(), false, 399},
    };
    for (const auto& load : loads) {
        SCOPED_TRACE(load.name);
        test::LogCapture log;
        EXPECT_EQ(cache().addImage(load.path) != nullptr, load.loaded);
        EXPECT_EQ(cache().getOutsideDecodeBudget().getRemaining(), load.remaining);
        if (!load.loaded) {
            const auto lines = log.lines();
            ASSERT_FALSE(lines.empty());
            EXPECT_NE(lines[0].find(load.path), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("budget"), std::string::npos) << lines[0];
        }
    }
}

} // namespace
} // namespace quorvane
