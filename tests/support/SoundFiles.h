#pragma once
// Sound files for the audio tests: short WAV tones of an exact length
// written into the test's folder, and the committed OGG fixture.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace quorvane::test {

inline constexpr double kChimeSeconds = 0.6;

inline std::filesystem::path chimeFixture()
{
    return std::filesystem::path(QUORVANE_TEST_FIXTURES) / "audio" / "chime.ogg";
}

// A mono 16-bit tone at 8 kHz, so any length in 1/8000 s steps is exact.
inline std::filesystem::path writeWav(const std::filesystem::path& file, double seconds)
{
    constexpr std::uint32_t kRate = 8000;
    constexpr std::uint16_t kBytesPerSample = 2;
    const auto samples = static_cast<std::uint32_t>(std::lround(seconds * kRate));
    const std::uint32_t dataBytes = samples * kBytesPerSample;

    std::string bytes;
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    bytes += "RIFF";
    put(36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(kRate, 4);
    put(kRate * kBytesPerSample, 4);
    put(kBytesPerSample, 2);
    put(16, 2);
    bytes += "data";
    put(dataBytes, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.3))), 2);
    }

    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

inline std::filesystem::path writeText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

} // namespace quorvane::test
