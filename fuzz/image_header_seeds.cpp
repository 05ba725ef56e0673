// Writes the picture header fuzzer's starting corpus: the start of a PNG, a
// baseline and a progressive JPEG, and a whole WebP encoded by libwebp, each
// checked to be accepted by the header reader, so no binary file is kept in
// the repository. Usage: image_header_seeds FOLDER
#include <cstdint>
#include <string>
#include <vector>

#include <webp/encode.h>

#include "SeedWriter.h"
#include "platform/engine/ImageHeader.h"

namespace {

constexpr int kSeedWidth = 6;
constexpr int kSeedHeight = 4;
constexpr std::uint8_t kGrey = 0x80;

std::string bigEndian(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

std::string png()
{
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + "IHDR" + bigEndian(kSeedWidth, 4)
        + bigEndian(kSeedHeight, 4) + std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0, 4);
}

std::string jpeg(char frameMarker)
{
    const std::string app0 =
        std::string("\xFF\xE0", 2) + bigEndian(16, 2) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    const std::string frame = std::string("\xFF", 1) + frameMarker + bigEndian(17, 2) + "\x08"
        + bigEndian(kSeedHeight, 2) + bigEndian(kSeedWidth, 2)
        + std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return std::string("\xFF\xD8", 2) + app0 + frame + std::string("\xFF\xD9", 2);
}

std::string webp(bool lossless)
{
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSeedWidth) * kSeedHeight * 4, kGrey);
    std::uint8_t* encoded = nullptr;
    const std::size_t size = lossless
        ? WebPEncodeLosslessRGBA(pixels.data(), kSeedWidth, kSeedHeight, kSeedWidth * 4, &encoded)
        : WebPEncodeRGBA(pixels.data(), kSeedWidth, kSeedHeight, kSeedWidth * 4, 50.0f, &encoded);
    std::string bytes(reinterpret_cast<const char*>(encoded), size);
    WebPFree(encoded);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<quorvane::fuzz::Seed> seeds{
        {"png_header", png()},         {"jpeg_baseline", jpeg('\xC0')}, {"jpeg_progressive", jpeg('\xC2')},
        {"webp_lossless", webp(true)}, {"webp_lossy", webp(false)},
    };
    return quorvane::fuzz::writeSeeds(argc, argv, seeds, [](const std::string& bytes) {
        std::string problem;
        if (quorvane::ImageHeader::read(bytes, problem)) {
            return std::string();
        }
        return problem.empty() ? std::string("not read as a picture header") : problem;
    });
}
