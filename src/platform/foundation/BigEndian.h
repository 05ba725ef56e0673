#pragma once
// Numbers stored most significant byte first, as file formats written by
// other programs keep them (SQLite's pages, its write-ahead log).
#include <cstdint>

namespace quorvane {

class BigEndian {
public:
    static std::uint32_t read16(const unsigned char* bytes)
    {
        return (std::uint32_t{bytes[0]} << 8) | std::uint32_t{bytes[1]};
    }
    static std::uint32_t read32(const unsigned char* bytes) { return (read16(bytes) << 16) | read16(bytes + 2); }
    static void write32(unsigned char* bytes, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
        }
    }
};

} // namespace quorvane
