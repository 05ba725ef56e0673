#include "shell/media/WebpTextureLoader.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/DiskSpace.h"

namespace quorvane {
namespace {

constexpr const char* kArt = "Assets/image/quorvane/particles/snow.webp";

class WebpTextureLoaderTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        writeWebp(kArt, 6, 4, Color::fromBytes(200, 30, 90));
        loader = WebpTextureLoader::install();
    }

    void TearDown() override
    {
        loader.reset();
        ShellTest::TearDown();
    }

    std::filesystem::path copyPath() const { return documentsDirectory() / "Assets/image/quorvane/particles/snow.png"; }

    // A new run: nothing cached, a new loader.
    void restart()
    {
        loader->waitForPendingWrites();
        TextureCache::resetSharedInstance();
        loader = WebpTextureLoader::install();
    }

    std::size_t filesIn(const std::filesystem::path& folder) const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
            ++count;
        }
        return count;
    }

    std::shared_ptr<WebpTextureLoader> loader;
};

TEST_F(WebpTextureLoaderTest, DecodesOncePerRunAndReadsThePngCopyAfterARestart)
{
    auto& cache = TextureCache::getSharedInstance();
    const auto first = cache.addImage(kArt);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 6);
    EXPECT_EQ(cache.addImage("Assets/image/quorvane/particles/../particles/snow.webp"), first);
    EXPECT_EQ(loader->getWebpDecodeCount(), 1u);

    loader->waitForPendingWrites();
    ASSERT_TRUE(std::filesystem::is_regular_file(copyPath()));
    EXPECT_EQ(filesIn(copyPath().parent_path()), 1u) << "no temporary file is left behind";

    restart();
    const auto again = TextureCache::getSharedInstance().addImage(kArt);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(loader->getWebpDecodeCount(), 0u) << "the copy is read instead";
    EXPECT_EQ(again->getImage().getPixel(3, 2), first->getImage().getPixel(3, 2));
}

TEST_F(WebpTextureLoaderTest, ACopyThatDoesNotDecodeIsReplaced)
{
    ASSERT_NE(TextureCache::getSharedInstance().addImage(kArt), nullptr);
    restart();
    std::ofstream(copyPath(), std::ios::binary | std::ios::trunc) << "not a picture";

    const auto texture = TextureCache::getSharedInstance().addImage(kArt);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getImage().getPixel(0, 0), Color::fromBytes(200, 30, 90));
    EXPECT_EQ(loader->getWebpDecodeCount(), 1u);

    restart();
    ASSERT_NE(TextureCache::getSharedInstance().addImage(kArt), nullptr);
    EXPECT_EQ(loader->getWebpDecodeCount(), 0u) << "the copy was written again and now decodes";
}

TEST_F(WebpTextureLoaderTest, ACopyOlderThanItsWebpIsNotUsed)
{
    ASSERT_NE(TextureCache::getSharedInstance().addImage(kArt), nullptr);
    restart();
    // The art was updated after the copy was made.
    writeWebp(kArt, 8, 8, Color::fromBytes(10, 200, 10));
    std::filesystem::last_write_time(bundle / kArt,
                                     std::filesystem::last_write_time(copyPath()) + std::chrono::seconds(5));

    const auto texture = TextureCache::getSharedInstance().addImage(kArt);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_EQ(loader->getWebpDecodeCount(), 1u);
}

TEST_F(WebpTextureLoaderTest, MissingFilesAndPathsOutsideTheBundleGetNoCopy)
{
    EXPECT_EQ(TextureCache::getSharedInstance().addImage("Assets/image/none.webp"), nullptr);

    const std::filesystem::path outside = temporaryDirectory() / "elsewhere" / "outside.webp";
    std::filesystem::create_directories(outside.parent_path());
    std::filesystem::copy_file(bundle / kArt, outside);
    EXPECT_NE(TextureCache::getSharedInstance().addImage(outside.string()), nullptr);
    EXPECT_FALSE(WebpTextureLoader::pngCopyPathFor(outside.string(), outside).has_value());
    EXPECT_FALSE(WebpTextureLoader::pngCopyPathFor("../outside.webp", outside).has_value());

    loader->waitForPendingWrites();
    EXPECT_FALSE(std::filesystem::exists(documentsDirectory() / "Assets")) << "nothing was written";
}

// On a small disk the copies once took the space the store needed for the
// rest of a round.
TEST_F(WebpTextureLoaderTest, CopiesStopBeforeTheStoreLacksSpace)
{
    const struct {
        const char* name;
        std::uintmax_t freeBytes;
        bool copied;
    } disks[] = {
        {"only the store's reserve free", DiskSpace::kStoreReserveBytes, false},
        {"a little more than the reserve", DiskSpace::kStoreReserveBytes + 1024, false},
        {"room for the copy and the reserve", DiskSpace::kStoreReserveBytes + 1024 * 1024, true},
    };
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.name);
        std::filesystem::remove(copyPath());
        DiskSpace::setFreeSpaceProbeForTesting(
            [free = disk.freeBytes](const std::filesystem::path&) { return std::optional<std::uintmax_t>(free); });
        restart();
        ASSERT_NE(TextureCache::getSharedInstance().addImage(kArt), nullptr) << "the art shows either way";
        loader->waitForPendingWrites();
        EXPECT_EQ(std::filesystem::exists(copyPath()), disk.copied);
    }
}

TEST_F(WebpTextureLoaderTest, OtherPicturesGoToTheEngineDecoder)
{
    const Image picture(3, 5, Color::fromBytes(1, 2, 3));
    ASSERT_TRUE(picture.savePng(bundle / "Assets/image/plain.png"));
    const auto texture = TextureCache::getSharedInstance().addImage("Assets/image/plain.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsHigh(), 5);
    EXPECT_EQ(loader->getWebpDecodeCount(), 0u);
}

} // namespace
} // namespace quorvane
