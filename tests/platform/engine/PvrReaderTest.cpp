// PVR version 3 textures made here by a small writer: every plain pixel
// format against pixels worked out by hand, the gzip and CCZ wrappers, and
// files that are cut short or claim sizes they do not hold, which must be
// refused with a reason before anything of the claimed size is allocated.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/engine/PvrReader.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

using Pixels = std::vector<std::uint8_t>;

// The first three values are written into the pixel-format or channel-type field and come back in
// the reader's refusal messages, such as "compressed pixel format 3". kPremultiplied is a bit of
// the flags field.
constexpr std::uint32_t kPvrtc4bppRgba = 3;
constexpr std::uint32_t kEtc1 = 6;
constexpr std::uint32_t kFloatChannels = 12;
constexpr std::uint32_t kPremultiplied = 0x02;

// The fields of a version 3 header that matter here, and what follows it.
struct PvrFile {
    std::string channelNames; // up to four of "rgbal", in storage order
    std::array<std::uint8_t, 4> channelBits{};
    // The defaults give the 2 by 1 picture that most cases use, so a format case needs only names,
    // bits and pixel bytes.
    std::uint32_t width = 2;
    std::uint32_t height = 1;
    // Written verbatim after the metadata with no check against width, height or bits, so a case
    // can hold fewer bytes than the header claims.
    std::string pixels;
    std::uint32_t flags = 0;
    std::uint32_t channelType = 0;
    std::string metadata;
    // Set for an enumerated (block-compressed) format instead of channels.
    std::optional<std::uint32_t> compressedFormat;
    // When set, this value goes into the header's metadata size instead of metadata.size(), while
    // the metadata bytes written stay the same. A larger claim makes the reader look past the real
    // data.
    std::optional<std::uint32_t> metadataSizeClaimed;
};

// Least significant byte first, the order in which the PVR header's words are stored.
void putLittle(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Most significant byte first, writing only the low bytes of value, for the big-endian CCZ header.
void putBig(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Writes thirteen 32-bit words, which is 52 bytes of header, then the metadata and then the
// pixels. The refusal cases rely on anything under 52 bytes being cut short.
std::string pvr(const PvrFile& file)
{
    std::string out;
    putLittle(out, 0x03525650);
    putLittle(out, file.flags);
    // An enumerated format fills the eight-byte pixel-format field as a number with a zero high
    // word, in place of channel names and bits.
    if (file.compressedFormat) {
        putLittle(out, *file.compressedFormat);
        putLittle(out, 0);
    } else {
        std::string names = file.channelNames;
        // Names shorter than four characters are padded with NULs so the field stays four bytes
        // long.
        names.resize(4, '\0');
        out += names;
        out.append(reinterpret_cast<const char*>(file.channelBits.data()), 4);
    }
    putLittle(out, 0); // colour space
    putLittle(out, file.channelType);
    // Height comes before width in the header.
    putLittle(out, file.height);
    putLittle(out, file.width);
    putLittle(out, 1); // depth
    putLittle(out, 1); // surfaces
    putLittle(out, 1); // faces
    putLittle(out, 1); // mip levels
    putLittle(out, file.metadataSizeClaimed.value_or(static_cast<std::uint32_t>(file.metadata.size())));
    return out + file.metadata + file.pixels;
}

// Each value is narrowed to one char, so literals up to 0xFF give exactly that byte.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values) {
        out.push_back(static_cast<char>(value));
    }
    return out;
}

// Deflates `size` bytes of `input` repeated (a stream, so a large claim
// costs no large buffer here), wrapped as gzip or zlib.
std::string deflated(const std::string& input, bool gzip, std::size_t repeats = 1)
{
    // Window bits of 16 plus MAX_WBITS ask zlib for a gzip wrapper; plain MAX_WBITS gives the zlib
    // wrapper that the CCZ body uses.
    z_stream stream{};
    EXPECT_EQ(
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    std::string out;
    std::array<char, 16384> buffer{};
    // The same input is fed repeats times, with Z_FINISH only on the last pass. The stream
    // therefore holds repeats copies while only one copy sits in memory.
    for (std::size_t i = 0; i < repeats; ++i) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream.avail_in = static_cast<uInt>(input.size());
        const int flush = i + 1 == repeats ? Z_FINISH : Z_NO_FLUSH;
        // Keeps draining until deflate leaves room in the buffer, because a completely filled
        // buffer means more output may be pending.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = buffer.size();
            deflate(&stream, flush);
            out.append(buffer.data(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

std::string gzip(const std::string& input)
{
    return deflated(input, true);
}

// Writes the 16-byte header, all big-endian: magic, compression, version, a zero word and the
// unwrapped length, followed by a zlib stream. Each argument overrides one field, so a case can
// damage just that field.
std::string ccz(const std::string& input, std::optional<std::uint32_t> claimedLength = std::nullopt,
                const char* magic = "CCZ!", std::uint16_t compression = 0, std::uint16_t version = 2)
{
    std::string out(magic, 4);
    putBig(out, compression, 2);
    putBig(out, version, 2);
    putBig(out, 0, 4);
    putBig(out, claimedLength.value_or(static_cast<std::uint32_t>(input.size())), 4);
    return out + deflated(input, false);
}

// Two pixels, left to right, as RGBA.
Pixels rgba2(std::array<int, 4> left, std::array<int, 4> right)
{
    Pixels out;
    for (int v : left) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    for (int v : right) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

// Checks the reader's contract that a picture comes back exactly when no problem was reported, and
// prints the problem when that fails.
std::optional<PvrReader::Picture> decode(const std::string& data,
                                         PvrReader::Container container = PvrReader::Container::Plain)
{
    std::string problem;
    auto picture = PvrReader::decode(data, container, problem);
    EXPECT_EQ(picture.has_value(), problem.empty()) << problem;
    return picture;
}

TEST(PvrReaderTest, PlainFormatsDecodeToStraightRgba)
{
    struct Case {
        const char* name;
        const char* channels;
        std::array<std::uint8_t, 4> bits;
        std::string pixels;
        Pixels expected;
    };
    // Two packed cases worked through. RGBA4444 bytes 0xA5 0xF0 make the word 0xF0A5, whose
    // nibbles F, 0, A, 5 widen to 255, 0, 170, 85. The RGB565 mid values 0x10 0x84 make 0x8410:
    // red 16 of 31 gives 16×255/31 ≈ 131.6, so 132, and green 32 of 63 gives 129.5, so 130.
    const Case cases[] = {
        {"RGBA8888",
         "rgba",
         {8, 8, 8, 8},
         bytes({10, 20, 30, 40, 50, 60, 70, 80}),
         rgba2({10, 20, 30, 40}, {50, 60, 70, 80})},
        {"BGRA8888 keeps its channel order",
         "bgra",
         {8, 8, 8, 8},
         bytes({30, 20, 10, 40, 0, 0, 255, 255}),
         rgba2({10, 20, 30, 40}, {255, 0, 0, 255})},
        {"RGB888 is opaque",
         "rgb",
         {8, 8, 8, 0},
         bytes({10, 20, 30, 40, 50, 60}),
         rgba2({10, 20, 30, 255}, {40, 50, 60, 255})},
        // Packed words are little-endian with the first channel highest.
        {"RGBA4444", "rgba", {4, 4, 4, 4}, bytes({0xA5, 0xF0, 0x0F, 0x00}), rgba2({255, 0, 170, 85}, {0, 0, 0, 255})},
        {"RGB565", "rgb", {5, 6, 5, 0}, bytes({0x1F, 0xF8, 0xE0, 0x07}), rgba2({255, 0, 255, 255}, {0, 255, 0, 255})},
        {"RGB565 mid values widen by rounding",
         "rgb",
         {5, 6, 5, 0},
         bytes({0x10, 0x84, 0x00, 0x00}),
         rgba2({132, 130, 132, 255}, {0, 0, 0, 255})},
        {"RGBA5551", "rgba", {5, 5, 5, 1}, bytes({0x01, 0xF8, 0xC0, 0x07}), rgba2({255, 0, 0, 255}, {0, 255, 0, 0})},
        {"LA88", "la", {8, 8, 0, 0}, bytes({100, 200, 7, 0}), rgba2({100, 100, 100, 200}, {7, 7, 7, 0})},
        {"L8", "l", {8, 0, 0, 0}, bytes({77, 255}), rgba2({77, 77, 77, 255}, {255, 255, 255, 255})},
        {"A8 is white, tinted by its node",
         "a",
         {8, 0, 0, 0},
         bytes({128, 0}),
         rgba2({255, 255, 255, 128}, {255, 255, 255, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PvrFile file;
        file.channelNames = c.channels;
        file.channelBits = c.bits;
        file.pixels = c.pixels;
        const auto picture = decode(pvr(file));
        ASSERT_TRUE(picture);
        // Width and height come back as written, two by one.
        EXPECT_EQ(picture->width, 2);
        EXPECT_EQ(picture->height, 1);
        EXPECT_EQ(picture->rgba, c.expected);
    }
}

TEST(PvrReaderTest, RowsComeFromTheTopAndMetadataIsSkipped)
{
    PvrFile file;
    file.channelNames = "l";
    file.channelBits = {8, 0, 0, 0};
    file.width = 1;
    file.height = 3;
    // Twelve bytes of metadata, recorded in the header's size field, must be stepped over to reach
    // the pixels.
    file.metadata = std::string(12, '\x7F');
    file.pixels = bytes({1, 2, 3});
    const auto picture = decode(pvr(file));
    ASSERT_TRUE(picture);
    // Stored bytes 1, 2, 3 come out in that order, so the first stored row is the top row of the
    // picture.
    EXPECT_EQ(picture->rgba, (Pixels{1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255}));
}

TEST(PvrReaderTest, PremultipliedPixelsAreMadeStraight)
{
    PvrFile file;
    file.channelNames = "rgba";
    file.channelBits = {8, 8, 8, 8};
    file.flags = kPremultiplied;
    // Under alpha 128, the values 64 and 32 divide back to 127.5 and 63.75, rounded to 128 and 64.
    // The pixel with alpha 0 keeps its stored 9, 9, 9.
    file.pixels = bytes({64, 32, 0, 128, 9, 9, 9, 0});
    const auto picture = decode(pvr(file));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->rgba, rgba2({128, 64, 0, 128}, {9, 9, 9, 0}));
}

TEST(PvrReaderTest, TheSuffixNamesTheContainerInAnyCase)
{
    using Container = PvrReader::Container;
    // Only a final .pvr, .pvr.gz or .pvr.ccz counts, in any letter case. A bare .gz, a name that
    // is just pvr, or any suffix after them gives no container.
    const std::vector<std::pair<std::string, std::optional<Container>>> cases = {
        {"image/candy.pvr", Container::Plain},
        {"image/CANDY.PVR", Container::Plain},
        {"a/b.pvr.gz", Container::Gzip},
        {"a/b.Pvr.Gz", Container::Gzip},
        {"a/b.pvr.ccz", Container::Ccz},
        {"A/B.PVR.CCZ", Container::Ccz},
        {"a/b.webp", std::nullopt},
        {"a/b.pvr.zip", std::nullopt},
        {"a/b.gz", std::nullopt},
        {"a/pvr", std::nullopt},
        {"a/b.pvr.ccz.png", std::nullopt},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(PvrReader::containerFor(path), expected);
    }
}

TEST(PvrReaderTest, GzipAndCczWrappersGiveTheSamePicture)
{
    PvrFile file;
    file.channelNames = "rgba";
    file.channelBits = {4, 4, 4, 4};
    file.width = 16;
    file.height = 8;
    // 128 pixels of two bytes each, all different, so a wrapper that scrambled or dropped bytes
    // would change the picture.
    for (int i = 0; i < 16 * 8; ++i) {
        file.pixels += bytes({i, 255 - i});
    }
    const std::string plain = pvr(file);
    const auto expected = decode(plain);
    ASSERT_TRUE(expected);
    // Both wrappers unwrap to the same plain bytes, so both results must match the plain decode.
    const auto fromGzip = decode(gzip(plain), PvrReader::Container::Gzip);
    const auto fromCcz = decode(ccz(plain), PvrReader::Container::Ccz);
    ASSERT_TRUE(fromGzip);
    ASSERT_TRUE(fromCcz);
    EXPECT_EQ(fromGzip->rgba, expected->rgba);
    EXPECT_EQ(fromCcz->rgba, expected->rgba);
}

// pixelBytes is independent of width and height, which lets a case claim a size its data does not
// hold.
PvrFile rgba8888(std::uint32_t width, std::uint32_t height, std::size_t pixelBytes)
{
    PvrFile file;
    file.channelNames = "rgba";
    file.channelBits = {8, 8, 8, 8};
    file.width = width;
    file.height = height;
    file.pixels = std::string(pixelBytes, '\x55');
    return file;
}

// Takes the file by value, so each case edits its own copy of a shared starting point.
template <typename Change>
std::string changed(PvrFile file, Change change)
{
    change(file);
    return pvr(file);
}

TEST(PvrReaderTest, FilesThatLieOrAreCutShortAreRefusedWithAReason)
{
    using Container = PvrReader::Container;
    const std::string good = pvr(rgba8888(2, 1, 8));
    std::string otherByteOrder = good;
    // Swapping the first four bytes reverses the magic word, as it would read in a file written in
    // the other byte order.
    std::swap(otherByteOrder[0], otherByteOrder[3]);
    std::swap(otherByteOrder[1], otherByteOrder[2]);
    std::string truncatedGzip = gzip(good);
    // Cutting ten bytes removes the eight-byte gzip trailer and part of the compressed data.
    truncatedGzip.resize(truncatedGzip.size() - 10);
    std::string truncatedCcz = ccz(good);
    // Six bytes off the end of the zlib stream, so it can no longer finish.
    truncatedCcz.resize(truncatedCcz.size() - 6);
    // 65 MiB of zeros: a small gzip file that unwraps past the ceiling.
    const std::string gzipBomb = deflated(std::string(64 * 1024, '\0'), true, 1040);

    struct Case {
        const char* name;
        std::string data;
        Container container;
        const char* problem;
    };
    // A header cut to 51 bytes is one short of the 52 that pvr writes; a CCZ header cut to 15 is
    // one short of 16. At four bytes a pixel, 16384 squared would be 1 GiB, so each side passes
    // but the total does not. 4096 squared claims 64 MiB against the 8 bytes actually held.
    const Case cases[] = {
        {"empty", "", Container::Plain, "cut short in the PVR header"},
        {"header cut short", good.substr(0, 51), Container::Plain, "cut short in the PVR header"},
        {"not PVR", "PNG" + good.substr(3), Container::Plain, "not a PVR version 3 file"},
        {"other byte order", otherByteOrder, Container::Plain, "other byte order"},
        {"PVRTC", changed(rgba8888(2, 1, 8), [](PvrFile& s) { s.compressedFormat = kPvrtc4bppRgba; }), Container::Plain,
         "compressed pixel format 3"},
        {"ETC1", changed(rgba8888(2, 1, 8), [](PvrFile& s) { s.compressedFormat = kEtc1; }), Container::Plain,
         "compressed pixel format 6"},
        {"float channels", changed(rgba8888(2, 1, 8), [](PvrFile& s) { s.channelType = kFloatChannels; }),
         Container::Plain, "channel type 12"},
        {"a 16-bit channel",
         changed(rgba8888(2, 1, 8),
                 [](PvrFile& s) {
                     // A 16-bit first channel is refused even though the bits still add up to
                     // whole bytes (16 + 8 + 8 = 32).
                     s.channelBits = {16, 8, 8, 0};
                 }),
         Container::Plain, "unsupported channel"},
        {"an unknown channel name", changed(rgba8888(2, 1, 8), [](PvrFile& s) { s.channelNames = "rgbx"; }),
         Container::Plain, "unsupported channel"},
        {"15 bits a pixel",
         changed(rgba8888(2, 1, 8),
                 [](PvrFile& s) {
                     // Three five-bit channels add up to 15, which is not a multiple of eight.
                     s.channelNames = "rgb";
                     s.channelBits = {5, 5, 5, 0};
                 }),
         Container::Plain, "not whole bytes"},
        {"zero width", pvr(rgba8888(0, 1, 8)), Container::Plain, "out of bounds"},
        {"zero height", pvr(rgba8888(2, 0, 8)), Container::Plain, "out of bounds"},
        {"wider than any texture", pvr(rgba8888(16385, 1, 8)), Container::Plain, "out of bounds"},
        {"each side allowed, the whole too large", pvr(rgba8888(16384, 16384, 8)), Container::Plain, "out of bounds"},
        {"4096 square claimed, 8 bytes held", pvr(rgba8888(4096, 4096, 8)), Container::Plain, "cut short"},
        {"one pixel byte missing", pvr(rgba8888(2, 1, 7)), Container::Plain, "cut short"},
        {"metadata claimed beyond the file",
         changed(rgba8888(2, 1, 8), [](PvrFile& s) { s.metadataSizeClaimed = 0xFFFFFFFFu; }), Container::Plain,
         "cut short"},
        {"metadata pushing the pixels out", changed(rgba8888(2, 1, 8), [](PvrFile& s) { s.metadataSizeClaimed = 4; }),
         Container::Plain, "cut short"},
        {"gzip cut short", truncatedGzip, Container::Gzip, "gzip"},
        {"not gzip", good, Container::Gzip, "gzip"},
        {"gzip unwrapping past the ceiling", gzipBomb, Container::Gzip, "unwraps to more than"},
        {"gzip of a lying file", gzip(pvr(rgba8888(2, 1, 7))), Container::Gzip, "cut short"},
        {"CCZ header cut short", ccz(good).substr(0, 15), Container::Ccz, "cut short in the CCZ header"},
        {"not CCZ", "CCZ?" + ccz(good).substr(4), Container::Ccz, "not a CCZ file"},
        {"encrypted CCZ", ccz(good, std::nullopt, "CCZp"), Container::Ccz, "encrypted"},
        {"CCZ of bzip2", ccz(good, std::nullopt, "CCZ!", 1), Container::Ccz, "is not zlib"},
        {"CCZ of a later version", ccz(good, std::nullopt, "CCZ!", 0, 3), Container::Ccz, "version 3"},
        {"CCZ length of zero", ccz(good, 0), Container::Ccz, "impossible"},
        {"CCZ length past the ceiling", ccz(good, 0xFFFFFFFFu), Container::Ccz, "impossible"},
        {"CCZ length no deflate could reach", ccz(good, 60u * 1024 * 1024), Container::Ccz, "impossible"},
        {"CCZ longer than its data", ccz(good, static_cast<std::uint32_t>(good.size() + 1)), Container::Ccz, "damaged"},
        {"CCZ data longer than its length", ccz(good, static_cast<std::uint32_t>(good.size() - 1)), Container::Ccz,
         "damaged"},
        {"CCZ cut short", truncatedCcz, Container::Ccz, "damaged"},
        {"CCZ of a lying file", ccz(pvr(rgba8888(4096, 4096, 8))), Container::Ccz, "cut short"},
    };
    // Every case must fail, and its reason must contain the expected phrase, so a file refused for
    // the wrong reason still fails the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        EXPECT_FALSE(PvrReader::decode(c.data, c.container, problem));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

class PvrTextureTest : public EngineTest {
protected:
    // Writes `data` as `name` in the test's own folder; the absolute path.
    std::string write(const std::string& name, const std::string& data)
    {
        const std::filesystem::path path = documentsDirectory() / name;
        // Binary mode keeps the bytes exactly as built.
        std::ofstream out(path, std::ios::binary);
        out << data;
        return path.string();
    }

    TextureCache& cache() { return TextureCache::getSharedInstance(); }
};

TEST_F(PvrTextureTest, EachSuffixLoadsOnceAndIsCachedUnderTheAskedPath)
{
    PvrFile fields;
    fields.channelNames = "rgb";
    fields.channelBits = {5, 6, 5, 0};
    fields.pixels = bytes({0x1F, 0xF8, 0xE0, 0x07});
    const std::string file = pvr(fields);
    // Any other image goes through the replaceable loader; PVR files never do.
    int loaderCalls = 0;
    // A loader that counts its calls and returns nothing. Any load sent through it would both
    // raise the count and fail.
    cache().setImageLoader([&loaderCalls](const std::string&, const std::filesystem::path&) {
        ++loaderCalls;
        return std::optional<Image>();
    });
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain.pvr", file},          {"SHOUTED.PVR", file},        {"wrapped.pvr.gz", gzip(file)},
        {"boxed.pvr.ccz", ccz(file)}, {"Boxed.Pvr.Ccz", ccz(file)},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        const std::string path = write(name, data);
        const auto texture = cache().addImage(path);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getPixelsWide(), 2);
        EXPECT_EQ(texture->getPixelsHigh(), 1);
        // The first eight bytes are both pixels of the 2 by 1 RGB565 picture, widened to opaque
        // RGBA.
        const Pixels drawn(texture->getImage().data(), texture->getImage().data() + 8);
        EXPECT_EQ(drawn, rgba2({255, 0, 255, 255}, {0, 255, 0, 255}));
        // Cached under the path as asked: the file is not read again.
        std::filesystem::remove(path);
        // With the file gone, only the cache can return the same texture. It is keyed by the path
        // exactly as passed, capitals included.
        EXPECT_EQ(cache().addImage(path), texture);
        EXPECT_EQ(cache().textureForKey(path), texture);
    }
    // Zero across all five files means no PVR suffix, in any letter case, went through the
    // replaceable loader.
    EXPECT_EQ(loaderCalls, 0);
}

TEST_F(PvrTextureTest, ACompressedFormatAnswersNothingWithOneLogLine)
{
    PvrFile file = rgba8888(2, 1, 8);
    file.compressedFormat = kPvrtc4bppRgba;
    const std::string path = write("block.pvr.ccz", ccz(pvr(file)));
    test::LogCapture log;
    // The failing file is requested twice but logged only once. The line names both the format
    // number and the file.
    EXPECT_FALSE(cache().addImage(path));
    EXPECT_FALSE(cache().addImage(path));
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("compressed pixel format 3"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("block.pvr.ccz"), std::string::npos) << lines[0];
    // A refused file leaves no texture behind in the cache.
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

} // namespace
} // namespace quorvane
