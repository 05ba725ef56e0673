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

} // namespace
} // namespace quorvane
