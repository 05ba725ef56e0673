/*
 * Exercises the loader that the texture cache hands WebP art to. Each WebP is decoded at most once
 * per run, and a PNG copy of it is written in the background under the documents folder, at the
 * same relative path with a .png extension; later runs read that copy instead of decoding. A copy
 * is first judged by its header alone, against the original's size and the PNG format. Refused
 * copies are logged, deleted and remade, and reading copies is capped by the cache's
 * outside-decode budget. Copies older than their WebP are ignored, paths outside the bundle or a
 * nearly full disk get no copy, and other formats go to the engine decoder.
 */
#include "shell/media/WebpTextureLoader.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "platform/engine/DecodeBudget.h"
#include "platform/engine/ImageHeader.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/DiskSpace.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

// The fixture writes this as a 6x4 WebP; its copy is snow.png at the same relative path under the
// documents folder.
constexpr const char* kArt = "Assets/image/quorvane/particles/snow.webp";

// A whole PNG file of 74 bytes whose header claims 60000x60000 RGBA pixels:
// decoding it would allocate 14 GB before finding its data short.
const std::string
    kHugeClaimPng("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\xea\x60\x00\x00\xea\x60\x08"
                  "\x06\x00\x00\x00\x80\xd2\x75\x42\x00\x00\x00\x11\x49\x44\x41\x54\x78\xda\x63\x60\x18\x05\xa3\x60\x14"
                  "\x30\x30\x00\x00\x03\x0a\x00\x01\x37\xe1\x45\x53\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                  74);
// Where the header's width lies in a PNG file.
constexpr std::size_t kPngWidthOffset = 16;
// A PNG's width and height are each four big-endian bytes, so this count serves for both sides.
constexpr std::size_t kPngWidthBytes = 4;
// The height field follows the width directly, four bytes later.
constexpr std::size_t kPngHeightOffset = 20;

// The 74-byte PNG claiming another size (its header's checksum left wrong).
std::string hugeClaimPngOf(std::uint32_t width, std::uint32_t height)
{
    std::string png = kHugeClaimPng;
    // Both sides are patched in one loop, each into its own four-byte field.
    for (const auto& [at, side] : {std::pair{kPngWidthOffset, width}, std::pair{kPngHeightOffset, height}}) {
        for (std::size_t i = 0; i < kPngWidthBytes; ++i) {
            // Byte i takes the bits shifted down by 8*(3-i), most significant first; a width of 6
            // becomes 00 00 00 06.
            png[at + i] = static_cast<char>((side >> (8 * (kPngWidthBytes - 1 - i))) & 0xFF);
        }
    }
    return png;
}

std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as binary; a missing file leaves the stream failed and gives an empty
    // string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class WebpTextureLoaderTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The art is written before the loader is installed, so every test starts with a 6x4 WebP
        // and no copy.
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
        // Waiting first keeps a background write from being cut off or from landing after the next
        // loader has looked for the copy.
        loader->waitForPendingWrites();
        // Dropping the cached textures makes the next addImage reach the loader again, as a fresh
        // run would.
        TextureCache::resetSharedInstance();
        // The decode count belongs to the loader, so each restart starts counting from zero.
        loader = WebpTextureLoader::install();
    }

    std::size_t filesIn(const std::filesystem::path& folder) const
    {
        std::size_t count = 0;
        // Counts every entry in the folder, files and folders alike, without descending; a stray
        // temporary file beside the copy would make it 2.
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
    // The path with ".." names the same file and must return the same cached texture without a
    // second decode.
    EXPECT_EQ(cache.addImage("Assets/image/quorvane/particles/../particles/snow.webp"), first);
    EXPECT_EQ(loader->getWebpDecodeCount(), 1u);

    loader->waitForPendingWrites();
    ASSERT_TRUE(std::filesystem::is_regular_file(copyPath()));
    EXPECT_EQ(filesIn(copyPath().parent_path()), 1u) << "no temporary file is left behind";

    restart();
    const auto again = TextureCache::getSharedInstance().addImage(kArt);
    ASSERT_NE(again, nullptr);
    // The count is zero because the new loader built the texture from the PNG copy; the pixel
    // check confirms the copy holds the same colour.
    EXPECT_EQ(loader->getWebpDecodeCount(), 0u) << "the copy is read instead";
    EXPECT_EQ(again->getImage().getPixel(3, 2), first->getImage().getPixel(3, 2));
}

TEST_F(WebpTextureLoaderTest, ACopyThatDoesNotDecodeIsReplaced)
{
    ASSERT_NE(TextureCache::getSharedInstance().addImage(kArt), nullptr);
    restart();
    // The copy is spoiled after the restart and before the first request, so the new loader meets
    // it on that request.
    std::ofstream(copyPath(), std::ios::binary | std::ios::trunc) << "not a picture";

    const auto texture = TextureCache::getSharedInstance().addImage(kArt);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getImage().getPixel(0, 0), Color::fromBytes(200, 30, 90));
    // The garbage copy is refused, so the WebP is decoded once and a good copy is written in its
    // place.
    EXPECT_EQ(loader->getWebpDecodeCount(), 1u);

    restart();
    ASSERT_NE(TextureCache::getSharedInstance().addImage(kArt), nullptr);
    EXPECT_EQ(loader->getWebpDecodeCount(), 0u) << "the copy was written again and now decodes";
}

TEST_F(WebpTextureLoaderTest, ACopyWhoseHeaderIsOutOfBoundsIsDeletedAndMadeAgainWithoutDecodingIt)
{
    ASSERT_NE(TextureCache::getSharedInstance().addImage(kArt), nullptr);
    loader->waitForPendingWrites();
    std::ifstream made(copyPath(), std::ios::binary);
    const std::string goodCopy((std::istreambuf_iterator<char>(made)), std::istreambuf_iterator<char>());
    ASSERT_GT(goodCopy.size(), kHugeClaimPng.size());
    std::string zeroWidth = kHugeClaimPng;
    // Zeroing the four width bytes keeps the claimed height, hence the expected "claims 0x60000".
    zeroWidth.replace(kPngWidthOffset, kPngWidthBytes, std::string(kPngWidthBytes, '\0'));

    struct Case {
        const char* name;
        std::string copy;
        // What the refusal says, read from the header alone; empty when the copy is used.
        std::string refusal;
    };
    // The cut-short copy keeps the signature and chunk start but ends two bytes into the width
    // field.
    const Case cases[] = {
        {"a 74-byte copy claiming 60000x60000", kHugeClaimPng, "claims 60000x60000"},
        {"a header cut short", kHugeClaimPng.substr(0, kPngWidthOffset + 2), "cut short"},
        {"a zero width", zeroWidth, "claims 0x60000"},
        {"the copy the loader made", goodCopy, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts, so the copy remade by the previous case is overwritten before it is
        // read.
        restart();
        std::ofstream(copyPath(), std::ios::binary | std::ios::trunc) << c.copy;

        test::LogCapture log;
        const auto texture = TextureCache::getSharedInstance().addImage(kArt);
        const std::vector<std::string> lines = log.lines();
        const bool copyKept = c.refusal.empty();
        if (!copyKept) {
            // Refused on its header before any decoder saw it, then deleted.
            ASSERT_GE(lines.size(), 2u);
            // The first line names the copy's path and the reason; the second reports the
            // deletion.
            EXPECT_NE(lines[0].find(copyPath().string()), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.refusal), std::string::npos) << lines[0];
            EXPECT_NE(lines[1].find("deleted"), std::string::npos) << lines[1];
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), 6);
        EXPECT_EQ(texture->getPixelsHigh(), 4);
        EXPECT_EQ(texture->getImage().getPixel(5, 3), Color::fromBytes(200, 30, 90));
        // A refused copy costs exactly one WebP decode; the loader's own copy costs none.
        EXPECT_EQ(loader->getWebpDecodeCount(), copyKept ? 0u : 1u);

        // Remade from the WebP: a copy of the real size is in place again.
        loader->waitForPendingWrites();
        std::ifstream in(copyPath(), std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string problem;
        // The header reader gives no value and fills problem when it cannot read a size; here it
        // must read the remade copy as 6x4.
        const auto header = ImageHeader::read(now, problem);
        ASSERT_TRUE(header.has_value()) << problem;
        EXPECT_EQ(header->getWidth(), 6);
        EXPECT_EQ(header->getHeight(), 4);
        EXPECT_EQ(filesIn(copyPath().parent_path()), 1u) << "no temporary file is left behind";
    }
}

// The copies in the data folder are anyone's to replace: a copy is decoded
// only when its header claims the size of the WebP it stands for, so no copy
// costs more than its original.
TEST_F(WebpTextureLoaderTest, ACopyIsDecodedOnlyWhenItClaimsTheSizeOfItsOriginal)
{
    const Color art = Color::fromBytes(200, 30, 90);
    ASSERT_NE(TextureCache::getSharedInstance().addImage(kArt), nullptr);
    loader->waitForPendingWrites();
    const std::string goodCopy = fileText(copyPath());
    // Each call overwrites made.png with a green PNG of the given size and returns its bytes. The
    // copies it yields are valid but of the wrong size.
    const auto pngOf = [this](int width, int height) {
        const std::filesystem::path file = temporaryDirectory() / "made.png";
        EXPECT_TRUE(Image(width, height, Color::fromBytes(0, 255, 0)).savePng(file));
        return fileText(file);
    };
    writeWebp("Assets/other.webp", 6, 4, Color::fromBytes(0, 255, 0));
    // A real WebP of the right size stands in for the copy; it passes on size but is refused for
    // not being a PNG.
    const std::string webpOfTheRightSize = fileText(bundle / "Assets/other.webp");
    const std::uint64_t budget = TextureCache::kOutsideDecodeBudgetBytes;
    // What a 6x4 picture decodes to.
    const std::uint64_t decoded = 6 * 4 * 4;

    const struct {
        const char* name;
        std::string copy;
        // What the first line says; empty when the copy is used.
        std::string refusal;
        // Bytes the budget has left: a copy refused on its header costs nothing.
        std::uint64_t remaining;
    } cases[] = {
        {"the copy the loader made", goodCopy, "", budget - decoded},
        {"a valid copy larger than its original", pngOf(12, 8), "claims 12x8 pixels, not the 6x4", budget},
        {"a valid copy smaller than its original", pngOf(3, 2), "claims 3x2 pixels, not the 6x4", budget},
        {"74 bytes claiming 16384x16384", hugeClaimPngOf(16384, 16384), "claims 16384x16384", budget},
        {"74 bytes claiming the original's size", hugeClaimPngOf(6, 4), "Could not read", budget - decoded},
        {"the copy cut short", goodCopy.substr(0, goodCopy.size() / 2), "Could not read", budget - decoded},
        {"not a picture", "not a picture", "not a PNG, JPEG or WebP", budget},
        {"a WebP of the right size", webpOfTheRightSize, "not a PNG picture", budget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        std::ofstream(copyPath(), std::ios::binary | std::ios::trunc) << c.copy;

        test::LogCapture log;
        const auto texture = TextureCache::getSharedInstance().addImage(kArt);
        const std::vector<std::string> lines = log.lines();
        const bool used = c.refusal.empty();
        if (used) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            // Every refusal here writes exactly the two lines: the reason, then the deletion.
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_NE(lines[0].find(copyPath().string()), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.refusal), std::string::npos) << lines[0];
            EXPECT_NE(lines[1].find("deleted"), std::string::npos) << lines[1];
        }
        // What is drawn is the original's, at its size, either way.
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), 6);
        EXPECT_EQ(texture->getPixelsHigh(), 4);
        EXPECT_EQ(texture->getImage().getPixel(5, 3), art);
        EXPECT_EQ(loader->getWebpDecodeCount(), used ? 0u : 1u);
        // The remaining budget depends only on whether the header was accepted, not on whether the
        // decode then succeeded.
        EXPECT_EQ(TextureCache::getSharedInstance().getOutsideDecodeBudget().getRemaining(), c.remaining);

        // A refused copy is made again from the WebP.
        loader->waitForPendingWrites();
        std::string problem;
        const auto header = ImageHeader::read(fileText(copyPath()), problem);
        ASSERT_TRUE(header.has_value()) << problem;
        // Whatever the refused copy was, the remade copy is always a PNG of the original's size.
        EXPECT_EQ(header->getFormat(), ImageHeader::Format::Png);
        EXPECT_EQ(header->getWidth(), 6);
        EXPECT_EQ(header->getHeight(), 4);
    }
}

// Copies of the right size may still be more than a run should decode from
// the data folder: once the budget is spent the art comes from the WebP
// files, said once, and the copies are left as they are.
TEST_F(WebpTextureLoaderTest, CopiesAreReadNoFurtherThanTheRunsBudget)
{
    const std::vector<std::string> art = {"Assets/art/a.webp", "Assets/art/b.webp", "Assets/art/c.webp",
                                          "Assets/art/d.webp", "Assets/art/e.webp"};
    for (const auto& path : art) {
        writeWebp(path, 40, 30, Color::fromBytes(10, 20, 250));
        // The first pass decodes each WebP and writes its copy; restart then waits for all five
        // writes.
        ASSERT_NE(TextureCache::getSharedInstance().addImage(path), nullptr);
    }
    restart();
    const auto copyOf = [this](const std::string& path) {
        return documentsDirectory() / std::filesystem::path(path).replace_extension(".png");
    };
    std::vector<std::filesystem::file_time_type> written;
    for (const auto& path : art) {
        ASSERT_TRUE(std::filesystem::is_regular_file(copyOf(path))) << path;
        // Write times are kept to show later that copies skipped for lack of budget are neither
        // deleted nor rewritten.
        written.push_back(std::filesystem::last_write_time(copyOf(path)));
    }
    // Room for two copies and a half.
    const std::uint64_t oneCopy = DecodeBudget::bytesFor(40, 30);
    // The budget is oneCopy*5/2. Copies a and b use two copies' worth and leave half a copy, too
    // little for c, so c, d and e each decode their WebP.
    TextureCache::getSharedInstance().getOutsideDecodeBudget() = DecodeBudget(oneCopy * 5 / 2);

    test::LogCapture log;
    std::vector<std::size_t> decodes;
    for (const auto& path : art) {
        const auto texture = TextureCache::getSharedInstance().addImage(path);
        ASSERT_NE(texture, nullptr) << path;
        EXPECT_EQ(texture->getPixelsWide(), 40);
        EXPECT_EQ(texture->getImage().getPixel(39, 29), Color::fromBytes(10, 20, 250));
        decodes.push_back(loader->getWebpDecodeCount());
    }
    // Counts are cumulative after each request, giving 0, 0, 1, 2, 3.
    EXPECT_EQ(decodes, (std::vector<std::size_t>{0, 0, 1, 2, 3}));
    const auto lines = log.lines();
    // The budget running out is reported in one line, not once per skipped copy.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no longer read"), std::string::npos) << lines[0];
    // Only the two accepted copies were charged, leaving oneCopy/2.
    EXPECT_EQ(TextureCache::getSharedInstance().getOutsideDecodeBudget().getRemaining(), oneCopy / 2);

    loader->waitForPendingWrites();
    for (std::size_t i = 0; i < art.size(); ++i) {
        EXPECT_EQ(std::filesystem::last_write_time(copyOf(art[i])), written[i]) << art[i] << " was not written again";
    }
}

TEST_F(WebpTextureLoaderTest, ACopyOlderThanItsWebpIsNotUsed)
{
    ASSERT_NE(TextureCache::getSharedInstance().addImage(kArt), nullptr);
    restart();
    // The art was updated after the copy was made.
    writeWebp(kArt, 8, 8, Color::fromBytes(10, 200, 10));
    // The WebP's time is set five seconds past the copy's, so the copy counts as older whatever
    // the file system's timestamp resolution.
    std::filesystem::last_write_time(bundle / kArt,
                                     std::filesystem::last_write_time(copyPath()) + std::chrono::seconds(5));

    const auto texture = TextureCache::getSharedInstance().addImage(kArt);
    ASSERT_NE(texture, nullptr);
    // The texture is the new 8-wide art, decoded from the WebP, not the stale 6-wide copy.
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_EQ(loader->getWebpDecodeCount(), 1u);
}

TEST_F(WebpTextureLoaderTest, MissingFilesAndPathsOutsideTheBundleGetNoCopy)
{
    // A WebP missing from the bundle yields no texture.
    EXPECT_EQ(TextureCache::getSharedInstance().addImage("Assets/image/none.webp"), nullptr);

    const std::filesystem::path outside = temporaryDirectory() / "elsewhere" / "outside.webp";
    std::filesystem::create_directories(outside.parent_path());
    std::filesystem::copy_file(bundle / kArt, outside);
    // Art outside the bundle still loads; it just gets no copy.
    EXPECT_NE(TextureCache::getSharedInstance().addImage(outside.string()), nullptr);
    EXPECT_FALSE(WebpTextureLoader::pngCopyPathFor(outside.string(), outside).has_value());
    // No copy path is given for an absolute path outside the bundle, nor for a relative path that
    // climbs out of it with "..".
    EXPECT_FALSE(WebpTextureLoader::pngCopyPathFor("../outside.webp", outside).has_value());

    loader->waitForPendingWrites();
    // No Assets folder under the documents folder shows that none of these requests wrote a copy.
    EXPECT_FALSE(std::filesystem::exists(documentsDirectory() / "Assets")) << "nothing was written";
}

// On a small disk the copies once took the space the store needed for the
// rest of a round.
TEST_F(WebpTextureLoaderTest, CopiesStopBeforeTheStoreLacksSpace)
{
    // The probe reports a fixed amount of free space. Exactly the reserve, or 1 KiB more, gets no
    // copy, while 1 MiB over the reserve does.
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
        // The previous case's copy is removed, so the file's existence afterwards reflects this
        // disk alone.
        std::filesystem::remove(copyPath());
        DiskSpace::setFreeSpaceProbeForTesting(
            [free = disk.freeBytes](const std::filesystem::path&) { return std::optional<std::uintmax_t>(free); });
        // Restarting drops the cached texture, so the request below reaches a loader again under
        // this case's free space.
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
    // A PNG in the bundle is loaded without the loader decoding any WebP.
    EXPECT_EQ(loader->getWebpDecodeCount(), 0u);
}

} // namespace
} // namespace quorvane
