/*
 * Reads the pixel size that a PNG, JPEG or WebP file declares, without decoding it, and picks the
 * format from the leading signature bytes. Both read overloads and readFile lead into readOf,
 * which passes the bytes to one reader per format. Each reader sends its raw width and height
 * through bounded, the one place where the 1..kMaxDimension check and the construction happen.
 * Only the PNG reader uses the whole file's length, to refuse a header whose uncompressed rows
 * could not come out of that many bytes. Every refusal returns nullopt and writes a readable
 * reason into the caller's problem string.
 */
#include "platform/engine/ImageHeader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>

#include <webp/decode.h>

namespace quorvane {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
// The signature, then the first chunk: its length, "IHDR", width and height.
constexpr std::size_t kPngLengthOffset = 8;
constexpr std::size_t kPngTypeOffset = 12;
constexpr std::size_t kPngWidthOffset = 16;
constexpr std::size_t kPngHeightOffset = 20;
// The basic header check needs only the bytes up to the end of the height field. Depth and colour
// type lie just past it and are read only after pngBitsPerPixel checks the size itself.
constexpr std::size_t kPngHeaderBytes = 24;
constexpr std::size_t kPngDepthOffset = 24;
constexpr std::size_t kPngColourTypeOffset = 25;
constexpr std::uint32_t kPngIhdrLength = 13;

constexpr unsigned char kJpegMarker = 0xFF;
constexpr unsigned char kJpegStartOfImage = 0xD8;
// Start-of-frame markers fill this range, except for the three below, which readJpeg leaves out.
constexpr unsigned char kJpegFirstFrame = 0xC0;
constexpr unsigned char kJpegLastFrame = 0xCF;
// Markers in the frame range that start no frame.
constexpr unsigned char kJpegHuffmanTables = 0xC4;
constexpr unsigned char kJpegExtension = 0xC8;
constexpr unsigned char kJpegArithmeticTables = 0xCC;
// Markers without a length: restarts, TEM and the padding fill byte.
constexpr unsigned char kJpegFirstRestart = 0xD0;
constexpr unsigned char kJpegLastRestart = 0xD7;
constexpr unsigned char kJpegTemporary = 0x01;
constexpr unsigned char kJpegStartOfScan = 0xDA;
constexpr unsigned char kJpegEndOfImage = 0xD9;
// A frame segment: length (2), precision (1), height (2), width (2).
constexpr std::size_t kJpegFrameHeightOffset = 3;
constexpr std::size_t kJpegFrameWidthOffset = 5;
// Seven bytes from the length field on must be present to reach the width, which is the last field
// read.
constexpr std::size_t kJpegFrameMinLength = 7;

constexpr std::string_view kRiff("RIFF", 4);
constexpr std::string_view kWebp("WEBP", 4);
// A WebP file is a RIFF container whose form type comes right after the four-byte tag and the
// four-byte size.
constexpr std::size_t kWebpTagOffset = 8;

// Callers must first check that four bytes from at are present. The cast to unsigned char keeps
// bytes above 0x7F from sign-extending before the shift.
std::uint32_t bigEndian32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

std::uint32_t bigEndian16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1]));
}

unsigned char byteAt(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

// The fewest bits a pixel of the PNG can take: its depth times its channels,
// or one bit when the header does not say (libpng refuses those anyway).
std::uint64_t pngBitsPerPixel(std::string_view bytes)
{
    // The colour-type byte is at index 25, so at least 26 bytes are needed to read it.
    if (bytes.size() <= kPngColourTypeOffset) {
        return 1;
    }
    const unsigned depth = byteAt(bytes, kPngDepthOffset);
    // Only the depths the PNG format defines are used; any other value falls back to the one-bit
    // minimum, which makes the later size check the most lenient.
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) {
        return 1;
    }
    unsigned channels = 1;
    switch (byteAt(bytes, kPngColourTypeOffset)) {
    case 2: // truecolour
        channels = 3;
        break;
    case 4: // grey with alpha
        channels = 2;
        break;
    case 6: // truecolour with alpha
        channels = 4;
        break;
    default: // grey, palette or unknown
        break;
    }
    // For example, depth 16 with colour type 6 gives 16 × 4 = 64 bits, and a palette picture of
    // depth 8 gives 8.
    return std::uint64_t{depth} * channels;
}

} // namespace

std::optional<ImageHeader> ImageHeader::read(std::string_view bytes, std::string& problem)
{
    return readOf(bytes, std::nullopt, problem);
}

std::optional<ImageHeader> ImageHeader::read(std::string_view bytes, std::uintmax_t fileBytes, std::string& problem)
{
    // Taking the larger of the two keeps the stated length from being less than the bytes actually
    // in hand.
    return readOf(bytes, std::optional<std::uintmax_t>(std::max<std::uintmax_t>(fileBytes, bytes.size())), problem);
}

std::optional<ImageHeader> ImageHeader::readFile(const std::filesystem::path& path, std::string& problem)
{
    std::error_code error;
    // Either failure, the size lookup or the open, gets the same message. The length is later used
    // by the PNG deflate check.
    const auto fileBytes = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in) {
        problem = "the file cannot be read";
        return std::nullopt;
    }
    std::string start(kProbeBytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    // A file shorter than kProbeBytes fills less of the buffer; shrinking to gcount keeps the zero
    // padding from looking like file content.
    start.resize(static_cast<std::size_t>(in.gcount()));
    return read(start, fileBytes, problem);
}

std::optional<ImageHeader> ImageHeader::readOf(std::string_view bytes, std::optional<std::uintmax_t> fileBytes,
                                               std::string& problem)
{
    // Only PNG is given the file length; the JPEG and WebP readers check the dimensions alone.
    if (bytes.starts_with(kPngSignature)) {
        return readPng(bytes, fileBytes, problem);
    }
    if (bytes.size() >= 2 && byteAt(bytes, 0) == kJpegMarker && byteAt(bytes, 1) == kJpegStartOfImage) {
        return readJpeg(bytes, problem);
    }
    // Twelve bytes are required so that the substr at offset 8 has four bytes to compare.
    if (bytes.starts_with(kRiff) && bytes.size() >= kWebpTagOffset + kWebp.size()
        && bytes.substr(kWebpTagOffset, kWebp.size()) == kWebp) {
        return readWebp(bytes, problem);
    }
    problem = "not a PNG, JPEG or WebP picture";
    return std::nullopt;
}

std::optional<ImageHeader> ImageHeader::readPng(std::string_view bytes, std::optional<std::uintmax_t> fileBytes,
                                                std::string& problem)
{
    if (bytes.size() < kPngHeaderBytes) {
        problem = "the PNG header is cut short";
        return std::nullopt;
    }
    // The first chunk must be IHDR with a data length of exactly 13; otherwise the header is
    // refused before its width and height are used.
    if (bigEndian32(bytes, kPngLengthOffset) != kPngIhdrLength || bytes.substr(kPngTypeOffset, 4) != "IHDR") {
        problem = "the PNG does not start with its IHDR chunk";
        return std::nullopt;
    }
    auto header =
        bounded(Format::Png, bigEndian32(bytes, kPngWidthOffset), bigEndian32(bytes, kPngHeightOffset), problem);
    // Without a known file length, or when the size is out of bounds, the result of bounded is
    // returned unchanged.
    if (!header || !fileBytes) {
        return header;
    }
    // Each row starts with its filter byte.
    const std::uint64_t rowBytes =
        (std::uint64_t{static_cast<unsigned>(header->width)} * pngBitsPerPixel(bytes) + 7) / 8 + 1;
    const std::uint64_t rows = rowBytes * static_cast<unsigned>(header->height);
    // Worked example: a 1000×1000 RGBA picture at depth 8 has rows of (1000×32+7)/8+1 = 4001
    // bytes, 4,001,000 in all. The file must therefore hold at least 4,001,000/1032 = 3876 bytes
    // (integer division).
    if (*fileBytes < rows / kDeflateMostRatio) {
        problem = "it claims " + std::to_string(header->width) + "x" + std::to_string(header->height) + " pixels ("
            + std::to_string(rows) + " bytes of rows) in a file of " + std::to_string(*fileBytes)
            + " bytes, more than deflate can pack into it";
        return std::nullopt;
    }
    return header;
}

std::optional<ImageHeader> ImageHeader::readJpeg(std::string_view bytes, std::string& problem)
{
    // Scanning starts right after the two-byte start-of-image marker and handles one marker per
    // pass.
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        // Every segment must begin with 0xFF; any other byte at a segment boundary means the
        // lengths do not line up.
        if (byteAt(bytes, at) != kJpegMarker) {
            problem = "the JPEG segments are broken";
            return std::nullopt;
        }
        const unsigned char marker = byteAt(bytes, at + 1);
        // A run of 0xFF is fill. Stepping one byte lets the next pass see the last 0xFF followed
        // by the real marker.
        if (marker == kJpegMarker) {
            ++at;
            continue;
        }
        // These markers carry no length, so only the two marker bytes are skipped.
        if (marker == kJpegTemporary || (marker >= kJpegFirstRestart && marker <= kJpegLastRestart)) {
            at += 2;
            continue;
        }
        // The frame header must come before the scan, so reaching the scan or the end leaves the
        // loop and reports that no frame was found.
        if (marker == kJpegStartOfScan || marker == kJpegEndOfImage) {
            break;
        }
        // Too few bytes remain for the length field because the probe ran out; this is reported
        // the same way as a missing frame.
        if (at + 4 > bytes.size()) {
            break;
        }
        // The length counts its own two bytes but not the marker, so a valid value is never below
        // 2.
        const std::size_t length = bigEndian16(bytes, at + 2);
        if (length < 2) {
            problem = "a JPEG segment has no length";
            return std::nullopt;
        }
        // The frame range also holds DHT, JPG and DAC, which share it but carry no dimensions.
        const bool frame = marker >= kJpegFirstFrame && marker <= kJpegLastFrame && marker != kJpegHuffmanTables
            && marker != kJpegExtension && marker != kJpegArithmeticTables;
        if (frame) {
            const std::size_t segment = at + 2;
            // Height is stored before width, so the call below reads the width at offset 5 and the
            // height at offset 3.
            if (length < kJpegFrameMinLength || segment + kJpegFrameMinLength > bytes.size()) {
                problem = "the JPEG frame header is cut short";
                return std::nullopt;
            }
            return bounded(Format::Jpeg, bigEndian16(bytes, segment + kJpegFrameWidthOffset),
                           bigEndian16(bytes, segment + kJpegFrameHeightOffset), problem);
        }
        // Example: an APP0 segment at offset 2 with length 16 moves the scan to offset 2 + 2 + 16
        // = 20.
        at += 2 + length;
    }
    problem = "the JPEG has no frame header";
    return std::nullopt;
}

std::optional<ImageHeader> ImageHeader::readWebp(std::string_view bytes, std::string& problem)
{
    int w = 0;
    int h = 0;
    // libwebp reads the container and image headers itself and reports failure for data it cannot
    // parse.
    if (!WebPGetInfo(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &w, &h)) {
        problem = "the WebP header cannot be read";
        return std::nullopt;
    }
    return bounded(Format::Webp, w, h, problem);
}

// The parameters are long long so that a PNG's unsigned 32-bit size or a WebP's int arrives
// without narrowing. Out-of-range values are caught before the cast to int.
std::optional<ImageHeader> ImageHeader::bounded(Format format, long long w, long long h, std::string& problem)
{
    // Zero, negative values and anything above kMaxDimension on either side are refused, and the
    // message states both claimed sides.
    if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension) {
        problem = "it claims " + std::to_string(w) + "x" + std::to_string(h) + " pixels, outside 1.."
            + std::to_string(kMaxDimension) + " a side";
        return std::nullopt;
    }
    return ImageHeader(format, static_cast<int>(w), static_cast<int>(h));
}

} // namespace quorvane
