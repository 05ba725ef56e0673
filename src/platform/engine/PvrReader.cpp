/*
 * Decodes uncompressed PVR version 3 textures into straight RGBA bytes, reading plain files or
 * ones wrapped in gzip or CCZ. loadFile picks the container from the file name's suffix, bounds
 * the file size, reads the file whole and passes the bytes to decode. decode unwraps gzip or CCZ
 * data in memory and hands the result to decodePvr. decodePvr validates the header, turns the
 * channel layout into Channel entries through channelsOf, converts the first picture with
 * convertPixels and undoes premultiplied alpha when the header flags it. Every failure returns
 * nullopt and leaves a reason in the caller's problem string.
 */
#include "platform/engine/PvrReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <system_error>

#include <zlib.h>

#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {

// The version 3 header: 13 little-endian words, the pixel format a 64-bit one.
constexpr std::size_t kHeaderBytes = 52;
constexpr std::uint32_t kVersion3 = 0x03525650; // "PVR\3"
// The same word written by a machine of the other byte order.
constexpr std::uint32_t kVersion3Swapped = 0x50565203;
// Byte offsets of header words: flags, the pixel format's low half (channel names, one byte each)
// and high half (channel widths in bits), channel type, height, width and metadata length.
constexpr std::size_t kFlagsOffset = 4;
constexpr std::size_t kChannelNamesOffset = 8;
constexpr std::size_t kChannelBitsOffset = 12;
constexpr std::size_t kChannelTypeOffset = 20;
constexpr std::size_t kHeightOffset = 24;
constexpr std::size_t kWidthOffset = 28;
constexpr std::size_t kMetadataSizeOffset = 48;
// Bit in the flags word marking colours stored premultiplied by alpha.
constexpr std::uint32_t kPremultipliedFlag = 0x02;
constexpr int kMaxChannels = 4;
// Channel types whose values are plain unsigned integers (normalised or not,
// bytes or the shorts of packed formats): 0, 2, 4 and 6. The signed, 32-bit
// and float types are not pictures the game draws.
constexpr std::array<std::uint32_t, 4> kUnsignedChannelTypes{0, 2, 4, 6};

// "CCZ!": 4 magic bytes, then big-endian u16 compression type, u16 version,
// u32 reserved and u32 length of the unwrapped bytes; zlib data follows.
constexpr std::string_view kCczMagic = "CCZ!";
constexpr std::string_view kCczEncryptedMagic = "CCZp";
constexpr std::size_t kCczHeaderBytes = 16;
constexpr std::uint16_t kCczZlib = 0;
constexpr std::uint16_t kCczMaxVersion = 2;
// Deflate cannot shrink anything more than 1032 to 1, so a length beyond
// that is a lie, refused before the buffer is made.
constexpr std::uint64_t kDeflateMaxRatio = 1032;
// Allowance added to the ratio bound: 10 compressed bytes may claim at most 10 × 1032 + 64 = 10384
// unwrapped bytes.
constexpr std::uint64_t kDeflateSlackBytes = 64;
// zlib's window size plus 16: a gzip wrapper rather than a zlib one.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;
// gunzip grows its output by this much before each inflate call.
constexpr std::size_t kInflateChunkBytes = 64 * 1024;
constexpr std::uint8_t kOpaque = 255;

// Reads four bytes from offset, least significant first: bytes 01 02 03 04 give 0x04030201. The
// caller must supply at least offset + 4 bytes; decodePvr's 52-byte header check covers every
// header offset.
std::uint32_t littleEndian32(std::string_view bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Reads count bytes (at most 4) most significant first, for the CCZ header fields.
std::uint32_t bigEndian(std::string_view bytes, std::size_t offset, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + static_cast<std::size_t>(i)]);
    }
    return value;
}

bool endsWith(const std::string& text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One channel of the pixel format: its name ('r', 'g', 'b', 'a' or 'l') and width.
struct Channel {
    char name;
    int bits;
};

// The channels in storage order, or nullopt (with the reason) for a
// block-compressed or unknown format.
std::optional<std::vector<Channel>> channelsOf(std::string_view header, std::string& problem)
{
    // The low word holds up to four channel name bytes and the high word their widths, so RGB565
    // appears as 'r', 'g', 'b', 0 with widths 5, 6, 5, 0.
    const std::uint32_t names = littleEndian32(header, kChannelNamesOffset);
    const std::uint32_t bits = littleEndian32(header, kChannelBitsOffset);
    if (bits == 0) {
        // The high word is zero for the enumerated formats, all compressed.
        problem = "compressed pixel format " + std::to_string(names) + " (PVRTC, ETC, DXT...) cannot be decoded";
        return std::nullopt;
    }
    std::vector<Channel> channels;
    for (int i = 0; i < kMaxChannels; ++i) {
        const char name = header[kChannelNamesOffset + static_cast<std::size_t>(i)];
        const int width = static_cast<std::uint8_t>(header[kChannelBitsOffset + static_cast<std::size_t>(i)]);
        // The first slot with both name and width zero ends the list, so a three-channel format
        // stops at the fourth slot.
        if (name == 0 && width == 0) {
            break;
        }
        // Names other than r, g, b, a and l are refused, including a zero name with a nonzero
        // width, as are widths outside 1..8.
        if (std::string_view("rgbal").find(name) == std::string_view::npos || width < 1 || width > 8) {
            problem = "unsupported channel in the pixel format (name " + std::to_string(static_cast<int>(name)) + ", "
                + std::to_string(width) + " bits)";
            return std::nullopt;
        }
        channels.push_back({name, width});
    }
    if (channels.empty()) {
        problem = "pixel format without channels";
        return std::nullopt;
    }
    return channels;
}

// Widens a value of `bits` bits to 0..255, so full scale stays full scale.
std::uint8_t widen(std::uint32_t value, int bits)
{
    if (bits == 8) {
        return static_cast<std::uint8_t>(value);
    }
    // Rounds to nearest: a 5-bit 31 becomes (7905 + 15) / 31 = 255 and 16 becomes (4080 + 15) / 31
    // = 132.
    const std::uint32_t max = (1u << bits) - 1;
    return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
}

// Turns stored pixels into RGBA. Channels of 8 bits each are stored as
// bytes in channel order; narrower ones are packed in a little-endian word
// with the first channel in its highest bits (RGB565: red in bits 15..11).
void convertPixels(const std::uint8_t* source, std::size_t count, const std::vector<Channel>& channels,
                   int bytesPerPixel, std::uint8_t* rgba)
{
    // In bytewise formats (every channel 8 bits), channel i is read from byte i; others go through
    // the packed word. Since decodePvr requires whole bytes, a pixel that is not bytewise spans at
    // most 3 bytes, so the word always fits in 32 bits.
    const bool bytewise = std::all_of(channels.begin(), channels.end(), [](const Channel& c) { return c.bits == 8; });
    const bool hasColour =
        std::any_of(channels.begin(), channels.end(), [](const Channel& c) { return c.name != 'a'; });
    int totalBits = 0;
    for (const Channel& channel : channels) {
        totalBits += channel.bits;
    }
    for (std::size_t pixel = 0; pixel < count; ++pixel, source += bytesPerPixel, rgba += 4) {
        // An alpha-only texture is tinted by its node's colour, so its colour is white.
        const std::uint8_t base = hasColour ? 0 : kOpaque;
        // Channels absent from the format keep these defaults: black or white colour and opaque
        // alpha.
        std::array<std::uint8_t, 4> out{base, base, base, kOpaque};
        std::uint32_t word = 0;
        // Assembles the pixel's bytes as a little-endian word.
        for (int i = bytesPerPixel - 1; i >= 0; --i) {
            word = (word << 8) | source[i];
        }
        // shift counts down from the top bit, so the first channel comes from the highest bits:
        // RGB565 word 0xF800 gives red (0xF800 >> 11) & 31 = 31, widened to 255, with green and
        // blue 0.
        int shift = totalBits;
        for (std::size_t i = 0; i < channels.size(); ++i) {
            const Channel& channel = channels[i];
            std::uint8_t value;
            if (bytewise) {
                value = source[i];
            } else {
                shift -= channel.bits;
                value = widen((word >> shift) & ((1u << channel.bits) - 1), channel.bits);
            }
            switch (channel.name) {
            case 'r':
                out[0] = value;
                break;
            case 'g':
                out[1] = value;
                break;
            case 'b':
                out[2] = value;
                break;
            case 'a':
                out[3] = value;
                break;
            default: // 'l'
                out[0] = out[1] = out[2] = value;
                break;
            }
        }
        std::copy(out.begin(), out.end(), rgba);
    }
}

void unpremultiply(std::vector<std::uint8_t>& rgba)
{
    // Each pixel is four bytes; the i + 3 < size test stops before any trailing partial pixel.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        // Alpha 0 is skipped to avoid dividing by zero, and 255 would leave colours unchanged.
        if (alpha == 0 || alpha == kOpaque) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            // Red 64 at alpha 128 becomes (16320 + 64) / 128 = 128; the min keeps colours brighter
            // than their alpha within 255.
            rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, (rgba[i + c] * 255u + alpha / 2) / alpha));
        }
    }
}

} // namespace

std::optional<PvrReader::Container> PvrReader::containerFor(const std::string& path)
{
    // Lowercased first, so a name such as TEX.PVR.GZ also matches.
    std::string lowered = path;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (endsWith(lowered, ".pvr")) {
        return Container::Plain;
    }
    if (endsWith(lowered, ".pvr.gz")) {
        return Container::Gzip;
    }
    if (endsWith(lowered, ".pvr.ccz")) {
        return Container::Ccz;
    }
    return std::nullopt;
}

std::optional<PvrReader::Picture> PvrReader::decode(std::string_view bytes, Container container, std::string& problem)
{
    switch (container) {
    case Container::Plain:
        return decodePvr(bytes, problem);
    case Container::Gzip: {
        const auto unwrapped = gunzip(bytes, problem);
        return unwrapped ? decodePvr(*unwrapped, problem) : std::nullopt;
    }
    case Container::Ccz: {
        const auto unwrapped = unwrapCcz(bytes, problem);
        return unwrapped ? decodePvr(*unwrapped, problem) : std::nullopt;
    }
    }
    // Reached only for a value outside the enumerators.
    problem = "unknown container";
    return std::nullopt;
}

std::optional<PvrReader::Picture> PvrReader::loadFile(const std::filesystem::path& path, std::string& problem)
{
    const auto container = containerFor(path.string());
    if (!container) {
        problem = "not a PVR file name";
        return std::nullopt;
    }
    std::error_code error;
    // The size is refused before reading, so an oversized file is not loaded into memory.
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        problem = "cannot read the file: " + error.message();
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        problem = std::to_string(size) + " bytes, more than " + std::to_string(kMaxFileBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    const std::optional<std::string> bytes = FileLocations::readStream(in);
    if (!in.is_open() || !bytes) {
        problem = "cannot read the file";
        return std::nullopt;
    }
    return decode(*bytes, *container, problem);
}

std::optional<std::string> PvrReader::gunzip(std::string_view bytes, std::string& problem)
{
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
        problem = "zlib cannot start";
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    // Grown a chunk at a time: the gzip trailer's length is not trusted, and
    // the ceiling stops a small file that unwraps to gigabytes.
    std::string out;
    int status = Z_OK;
    while (status == Z_OK) {
        // The ceiling is checked before each new chunk, so the output stops growing once it
        // reaches kMaxDecodedBytes.
        if (out.size() >= kMaxDecodedBytes) {
            inflateEnd(&stream);
            problem = "unwraps to more than " + std::to_string(kMaxDecodedBytes) + " bytes";
            return std::nullopt;
        }
        const std::size_t used = out.size();
        out.resize(used + kInflateChunkBytes);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = static_cast<uInt>(kInflateChunkBytes);
        // Z_OK means more may follow; Z_STREAM_END or any error, including Z_BUF_ERROR when the
        // input ends early, stops the loop.
        status = inflate(&stream, Z_NO_FLUSH);
        // Trims the chunk to the bytes inflate actually produced.
        out.resize(used + (kInflateChunkBytes - stream.avail_out));
    }
    inflateEnd(&stream);
    // Only a stream that reached its end counts; truncated or corrupt data ends up here.
    if (status != Z_STREAM_END) {
        problem = "damaged or cut-short gzip data";
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> PvrReader::unwrapCcz(std::string_view bytes, std::string& problem)
{
    if (bytes.size() < kCczHeaderBytes) {
        problem = "cut short in the CCZ header";
        return std::nullopt;
    }
    // The encrypted magic is tested first, so it gets its own reason rather than "not a CCZ file".
    if (bytes.starts_with(kCczEncryptedMagic)) {
        problem = "encrypted CCZ file";
        return std::nullopt;
    }
    if (!bytes.starts_with(kCczMagic)) {
        problem = "not a CCZ file";
        return std::nullopt;
    }
    // Header fields: compression type at bytes 4..5, version at 6..7 and unwrapped length at
    // 12..15, all big-endian; bytes 8..11 are not read.
    const std::uint32_t compression = bigEndian(bytes, 4, 2);
    const std::uint32_t version = bigEndian(bytes, 6, 2);
    const std::uint64_t length = bigEndian(bytes, 12, 4);
    if (compression != kCczZlib) {
        problem = "CCZ compression type " + std::to_string(compression) + " is not zlib";
        return std::nullopt;
    }
    if (version > kCczMaxVersion) {
        problem = "CCZ version " + std::to_string(version) + " is unknown";
        return std::nullopt;
    }
    const std::uint64_t compressed = bytes.size() - kCczHeaderBytes;
    // A length that is zero, over the ceiling or beyond what the ratio allows is refused before
    // the output buffer is allocated.
    if (length == 0 || length > kMaxDecodedBytes || length > compressed * kDeflateMaxRatio + kDeflateSlackBytes) {
        problem = "CCZ length " + std::to_string(length) + " is impossible for " + std::to_string(compressed)
            + " compressed bytes";
        return std::nullopt;
    }
    // The output is sized exactly to the claimed length, so a single Z_FINISH call must end the
    // stream inside it.
    std::string out(static_cast<std::size_t>(length), '\0');
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        problem = "zlib cannot start";
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + kCczHeaderBytes));
    stream.avail_in = static_cast<uInt>(compressed);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(length);
    const int status = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    // Data that would unwrap to more than length leaves inflate short of Z_STREAM_END, and less is
    // caught by comparing total_out with length.
    if (status != Z_STREAM_END || produced != length) {
        problem = "CCZ data is damaged, cut short or longer than its header says";
        return std::nullopt;
    }
    return out;
}

std::optional<PvrReader::Picture> PvrReader::decodePvr(std::string_view bytes, std::string& problem)
{
    if (bytes.size() < kHeaderBytes) {
        problem = "cut short in the PVR header";
        return std::nullopt;
    }
    const std::uint32_t version = littleEndian32(bytes, 0);
    if (version != kVersion3) {
        problem = version == kVersion3Swapped ? "PVR file of the other byte order" : "not a PVR version 3 file";
        return std::nullopt;
    }
    const auto channels = channelsOf(bytes, problem);
    if (!channels) {
        return std::nullopt;
    }
    int totalBits = 0;
    for (const Channel& channel : *channels) {
        totalBits += channel.bits;
    }
    // Packed pixels must fill whole bytes: RGB565 is 16 bits, or 2 bytes per pixel, while 5 + 5 +
    // 5 = 15 bits is refused.
    if (totalBits % 8 != 0) {
        problem = "pixels of " + std::to_string(totalBits) + " bits are not whole bytes";
        return std::nullopt;
    }
    const std::uint32_t channelType = littleEndian32(bytes, kChannelTypeOffset);
    if (std::find(kUnsignedChannelTypes.begin(), kUnsignedChannelTypes.end(), channelType)
        == kUnsignedChannelTypes.end()) {
        problem = "channel type " + std::to_string(channelType) + " is not unsigned integers";
        return std::nullopt;
    }

    const std::uint64_t width = littleEndian32(bytes, kWidthOffset);
    const std::uint64_t height = littleEndian32(bytes, kHeightOffset);
    // Both sizes are held as 64-bit values, so the area and byte counts are computed without
    // 32-bit wrapping.
    if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension
        || width * height * 4 > kMaxDecodedBytes) {
        problem = "size " + std::to_string(width) + "x" + std::to_string(height) + " out of bounds";
        return std::nullopt;
    }
    // Only the first picture is read (top mip level, first surface and
    // face, first depth slice): it comes first in the data.
    const std::uint64_t metadata = littleEndian32(bytes, kMetadataSizeOffset);
    const std::uint64_t available = bytes.size() - kHeaderBytes;
    const int bytesPerPixel = totalBits / 8;
    const std::uint64_t needed = width * height * static_cast<std::uint64_t>(bytesPerPixel);
    // The subtraction runs only once metadata is known to fit, so it cannot wrap: a 4x4 RGBA8888
    // picture needs 64 bytes, and a file of 52 + metadata + 64 bytes passes.
    if (metadata > available || needed > available - metadata) {
        problem = "cut short: the header claims more data than the file holds";
        return std::nullopt;
    }

    Picture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgba.resize(static_cast<std::size_t>(width * height * 4));
    // Pixel data begins right after the header and the metadata block.
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(bytes.data() + kHeaderBytes + metadata);
    convertPixels(pixels, static_cast<std::size_t>(width * height), *channels, bytesPerPixel, picture.rgba.data());
    // Colours are returned straight, so premultiplied files are converted back after widening.
    if (littleEndian32(bytes, kFlagsOffset) & kPremultipliedFlag) {
        unpremultiply(picture.rgba);
    }
    return picture;
}

} // namespace quorvane
