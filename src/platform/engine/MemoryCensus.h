#pragma once
// What the engine holds at a moment, counted: live nodes, what the texture
// and text caches keep, and the process's resident memory. A
// round that ends and a screen that leaves must give their share back, so
// the counts taken at the same point of two rounds must match (the board
// logs one at each round's end; benchmarks and tests compare them).
#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane {

struct MemoryCensus {
    std::int64_t nodes = 0;
    std::size_t cachedTextures = 0;
    std::size_t cachedTextureBytes = 0;
    std::size_t textImages = 0;
    // Resident memory of the process (VmRSS), 0 where it cannot be read.
    long residentKilobytes = 0;

    static MemoryCensus take();
    static long readResidentKilobytes();

    // "nodes 812, cached textures 60 (24.1 MB), text pictures 31, resident 101.4 MB"
    std::string describe() const;
};

} // namespace quorvane
