#pragma once
// Decoded sound effects of the device back end, kept so a sound played
// again starts without decoding. Voice lines are many, so the least recently
// used chunks beyond a limit are freed, but never one a channel still plays.
// Owned by MixerAudioBackend; main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>

struct Mix_Chunk;

namespace quorvane {

class ChunkCache {
public:
    static constexpr std::size_t kMaxChunks = 48;

    ChunkCache() = default;
    ~ChunkCache();
    ChunkCache(const ChunkCache&) = delete;
    ChunkCache& operator=(const ChunkCache&) = delete;

    // The chunk of `file`, decoded on first use; nullptr when SDL_mixer
    // cannot decode it (Mix_GetError() says why).
    Mix_Chunk* get(const std::filesystem::path& file);
    // Decodes `file` into a new chunk the caller frees; nullptr when it
    // cannot be decoded.
    static Mix_Chunk* decode(const std::filesystem::path& file);

    // Frees least recently used chunks while more than kMaxChunks are kept,
    // skipping those `isInUse` claims.
    void trim(const std::function<bool(const Mix_Chunk*)>& isInUse);
    // Frees every chunk; only once nothing plays any more.
    void clear();

private:
    struct Entry {
        Mix_Chunk* chunk = nullptr;
        std::uint64_t lastUse = 0;
    };

    std::map<std::filesystem::path, Entry> entries;
    std::uint64_t useCounter = 0;
};

} // namespace quorvane
