// Writes the PVR reader fuzzer's starting corpus: small version 3 textures in
// several plain pixel formats, bare, gzipped and in a CCZ container, each
// checked to be accepted by the reader, so no binary file is kept in the
// repository. Usage: pvr_seeds FOLDER
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

#include "platform/engine/PvrReader.h"

namespace {

// Each seed is a kSeedSide by kSeedSide texture, so with 3 a 32-bit format carries 3*3*4 = 36
// pixel bytes.
constexpr std::uint32_t kSeedSide = 3;
constexpr std::uint32_t kPvrVersion3 = 0x03525650;

// Appends value least significant byte first, so 0x01020304 becomes the bytes 04 03 02 01.
void putLittle(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A kSeedSide square texture; `bits` holds each channel's width.
std::string pvr(const char* names, std::vector<std::uint8_t> bits, std::uint32_t metadataBytes = 0)
{
    // The header is the version word, a zero word, four channel-name bytes, four bit widths, then
    // nine words, of which two are kSeedSide and the last is the metadata length.
    std::string out;
    putLittle(out, kPvrVersion3);
    putLittle(out, 0);
    std::string channelNames(names);
    // Names shorter than four letters are padded with zero bytes, so "la" fills the four slots as
    // l, a, 0, 0.
    channelNames.resize(4, '\0');
    out += channelNames;
    int totalBits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Missing widths count as 0, so {5, 6, 5} gives 16 bits in all.
        const std::uint8_t width = i < bits.size() ? bits[i] : 0;
        out.push_back(static_cast<char>(width));
        totalBits += width;
    }
    for (const std::uint32_t value : {0u, 0u, kSeedSide, kSeedSide, 1u, 1u, 1u, 1u, metadataBytes}) {
        putLittle(out, value);
    }
    out += std::string(metadataBytes, 'm');
    // The pixel byte count is side*side*(totalBits/8), for example 9*2 = 18 for rgb565 and 9*1 = 9
    // for a8; i*37 cut to a byte varies the values.
    for (std::uint32_t i = 0; i < kSeedSide * kSeedSide * static_cast<std::uint32_t>(totalBits / 8); ++i) {
        out.push_back(static_cast<char>(i * 37));
    }
    return out;
}

std::string deflated(const std::string& input, int windowBits)
{
    z_stream stream{};
    // windowBits picks the wrapper: MAX_WBITS writes a zlib stream, and 16 + MAX_WBITS writes a
    // gzip one.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the buffer so that the single Z_FINISH call writes the whole stream; the
    // string is then cut to total_out.
    std::string out(deflateBound(&stream, input.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string ccz(const std::string& input)
{
    std::string out("CCZ!");
    const std::uint32_t length = static_cast<std::uint32_t>(input.size());
    // After the four-letter tag come eight fixed bytes, then the uncompressed length big-endian
    // (63 bytes is written 00 00 00 3F), then a zlib stream of the input.
    out += std::string("\0\0\0\2\0\0\0\0", 8);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((length >> shift) & 0xFF));
    }
    return out + deflated(input, MAX_WBITS);
}

} // namespace

int main(int argc, char** argv)
{
    using quorvane::PvrReader;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::vector<std::pair<std::string, std::string>> seeds{
        {"rgba8888", pvr("rgba", {8, 8, 8, 8})},
        {"rgb565", pvr("rgb", {5, 6, 5})},
        {"rgba4444_with_metadata", pvr("rgba", {4, 4, 4, 4}, 8)},
        {"la88", pvr("la", {8, 8})},
        {"a8", pvr("a", {8})},
        {"rgba5551_gz", deflated(pvr("rgba", {5, 5, 5, 1}), 16 + MAX_WBITS)},
        {"rgb888_ccz", ccz(pvr("rgb", {8, 8, 8}))},
    };
    // Each seed is decoded with the container its name suffix selects before it is written, so a
    // seed the reader refuses stops the run with status 1, leaving the seeds before it already
    // written.
    for (const auto& [name, bytes] : seeds) {
        const bool gzip = name.ends_with("_gz");
        const bool boxed = name.ends_with("_ccz");
        const auto container =
            gzip ? PvrReader::Container::Gzip : (boxed ? PvrReader::Container::Ccz : PvrReader::Container::Plain);
        std::string problem;
        if (!PvrReader::decode(bytes, container, problem)) {
            std::fprintf(stderr, "%s: the seed %s is refused: %s\n", argv[0], name.c_str(), problem.c_str());
            return 1;
        }
        std::ofstream out(folder / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], (folder / name).c_str());
            return 1;
        }
    }
    return 0;
}
