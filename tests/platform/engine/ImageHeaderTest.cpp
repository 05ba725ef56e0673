// The size a picture file claims is read, and refused when out of bounds,
// before any decoder sees the file: a few bytes may claim gigabytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <webp/encode.h>

#include "platform/engine/Image.h"
#include "platform/engine/ImageHeader.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

std::string bigEndian(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

// The signature and an IHDR chunk (the checksum is not looked at).
std::string pngHeader(std::uint32_t width, std::uint32_t height)
{
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + "IHDR" + bigEndian(width, 4) + bigEndian(height, 4)
        + std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0, 4);
}

// Start of image, an APP0 segment, then a baseline or progressive frame.
std::string jpegHeader(std::uint32_t width, std::uint32_t height, unsigned char frameMarker = 0xC0)
{
    const std::string app0 =
        std::string("\xFF\xE0", 2) + bigEndian(16, 2) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    const std::string frame = std::string("\xFF", 1) + static_cast<char>(frameMarker) + bigEndian(17, 2) + "\x08"
        + bigEndian(height, 2) + bigEndian(width, 2) + std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return std::string("\xFF\xD8", 2) + app0 + frame;
}

std::string webpOf(int width, int height)
{
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0x80);
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(pixels.data(), width, height, width * 4, &encoded);
    std::string bytes(reinterpret_cast<const char*>(encoded), size);
    WebPFree(encoded);
    return bytes;
}

TEST(ImageHeaderTest, ReadsTheClaimedSizeAndRefusesWhatIsOutOfBoundsOrCutShort)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<ImageHeader::Format> format;
        int width;
        int height;
    };
    const std::string png = pngHeader(1160, 200);
    const Case cases[] = {
        {"PNG", png, ImageHeader::Format::Png, 1160, 200},
        {"PNG at the bound", pngHeader(16384, 1), ImageHeader::Format::Png, 16384, 1},
        {"PNG claiming 60000x60000", pngHeader(60000, 60000), std::nullopt, 0, 0},
        {"PNG one past the bound", pngHeader(16385, 2), std::nullopt, 0, 0},
        {"PNG of zero height", pngHeader(5, 0), std::nullopt, 0, 0},
        {"PNG width past 2^31", pngHeader(0x80000001u, 4), std::nullopt, 0, 0},
        {"PNG cut inside its header", png.substr(0, 20), std::nullopt, 0, 0},
        {"PNG whose first chunk is not IHDR", png.substr(0, 12) + "IDAT" + png.substr(16), std::nullopt, 0, 0},
        {"JPEG", jpegHeader(640, 480), ImageHeader::Format::Jpeg, 640, 480},
        {"progressive JPEG", jpegHeader(33, 7, 0xC2), ImageHeader::Format::Jpeg, 33, 7},
        {"JPEG claiming 65535x65535", jpegHeader(65535, 65535), std::nullopt, 0, 0},
        {"JPEG cut inside its frame", jpegHeader(640, 480).substr(0, 26), std::nullopt, 0, 0},
        {"JPEG without a frame", std::string("\xFF\xD8\xFF\xD9", 4), std::nullopt, 0, 0},
        {"WebP", webpOf(6, 4), ImageHeader::Format::Webp, 6, 4},
        {"WebP cut after its tag", webpOf(6, 4).substr(0, 12), std::nullopt, 0, 0},
        {"empty", "", std::nullopt, 0, 0},
        {"text", "not a picture", std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        const auto header = ImageHeader::read(c.bytes, problem);
        ASSERT_EQ(header.has_value(), c.format.has_value()) << problem;
        if (!header) {
            EXPECT_FALSE(problem.empty());
            continue;
        }
        EXPECT_EQ(header->getFormat(), *c.format);
        EXPECT_EQ(header->getWidth(), c.width);
        EXPECT_EQ(header->getHeight(), c.height);
    }
}

// A PNG header with its bit depth and colour type (truecolour with alpha, 8 bits, by default).
std::string pngHeaderOf(std::uint32_t width, std::uint32_t height, char depth, char colourType)
{
    std::string header = pngHeader(width, height);
    header[24] = depth;
    header[25] = colourType;
    return header;
}

// Deflate packs at most 1032 bytes into one: a PNG whose rows could not fit in
// its file is refused on its header, before libpng allocates for it.
TEST(ImageHeaderTest, APngClaimingMoreRowsThanItsFileCanHoldIsRefused)
{
    // One filter byte a row, then 16384 pixels of 4 bytes: 1,073,758,208
    // bytes of rows need a file of at least 1,040,463 bytes.
    const std::string rgba = pngHeaderOf(16384, 16384, 8, 6);
    // One bit a pixel: 16384 x 2049 bytes of rows need 32,529 bytes.
    const std::string bits = pngHeaderOf(16384, 16384, 1, 0);
    const struct {
        const char* name;
        std::string header;
        std::uintmax_t fileBytes;
        bool accepted;
    } cases[] = {
        {"74 bytes claiming 16384x16384 RGBA", rgba, 74, false},
        {"one byte short of what RGBA rows need", rgba, 1040462, false},
        {"enough for RGBA rows", rgba, 1040463, true},
        {"1-bit grey rows in 32 KB", bits, 32 * 1024, true},
        {"1-bit grey rows in 30,000 bytes", bits, 30000, false},
        {"a small picture in a small file", pngHeader(6, 4), 80, true},
        // An unknown depth counts as one bit a pixel; libpng refuses it itself.
        {"an unknown depth", pngHeaderOf(16384, 16384, 3, 6), 40000, true},
        {"a header alone, the length said to be shorter", rgba, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        const auto header = ImageHeader::read(c.header, c.fileBytes, problem);
        EXPECT_EQ(header.has_value(), c.accepted) << problem;
        if (!c.accepted) {
            EXPECT_NE(problem.find("more than deflate can pack"), std::string::npos) << problem;
        }
        // Without the file's length, the header alone is judged.
        EXPECT_TRUE(ImageHeader::read(c.header, problem).has_value()) << problem;
    }
}

class ImageFileTest : public EngineTest {};

TEST_F(ImageFileTest, APictureClaimingTooMuchIsRefusedUndecodedWithALineNamingIt)
{
    const std::filesystem::path file = temporaryDirectory() / "claims.png";
    std::ofstream(file, std::ios::binary) << pngHeader(60000, 60000) << std::string(38, '\0');
    test::LogCapture log;
    EXPECT_FALSE(Image::loadFile(file).has_value());
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("60000x60000"), std::string::npos) << lines[0];

    // A picture within the bound still reads, whatever its name says.
    const std::filesystem::path renamed = temporaryDirectory() / "small.webp";
    ASSERT_TRUE(Image(3, 2, Color::white()).savePng(renamed));
    const auto image = Image::loadFile(renamed);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->getWidth(), 3);
}

TEST_F(ImageFileTest, OnlyTheFirstBytesOfAFileAreReadForItsHeader)
{
    const std::filesystem::path png = temporaryDirectory() / "wide.png";
    ASSERT_TRUE(Image(1160, 200, Color::white()).savePng(png));
    const std::filesystem::path webp = temporaryDirectory() / "small.webp";
    std::ofstream(webp, std::ios::binary) << webpOf(6, 4);
    // A valid header followed by more than the probe: the length still counts.
    const std::filesystem::path claims = temporaryDirectory() / "claims.png";
    std::ofstream(claims, std::ios::binary)
        << pngHeaderOf(16384, 16384, 8, 6) << std::string(ImageHeader::kProbeBytes, '\0');

    std::string problem;
    const auto wide = ImageHeader::readFile(png, problem);
    ASSERT_TRUE(wide.has_value()) << problem;
    EXPECT_EQ(wide->getWidth(), 1160);
    EXPECT_EQ(wide->getHeight(), 200);
    const auto small = ImageHeader::readFile(webp, problem);
    ASSERT_TRUE(small.has_value()) << problem;
    EXPECT_EQ(small->getFormat(), ImageHeader::Format::Webp);
    EXPECT_EQ(small->getWidth(), 6);
    EXPECT_FALSE(ImageHeader::readFile(claims, problem).has_value());
    EXPECT_NE(problem.find("more than deflate can pack"), std::string::npos) << problem;
    EXPECT_FALSE(ImageHeader::readFile(temporaryDirectory() / "none.png", problem).has_value());
    EXPECT_FALSE(problem.empty());
}

} // namespace
} // namespace quorvane
