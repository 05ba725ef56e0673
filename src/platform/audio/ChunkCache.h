#pragma once
// Decoded sound effects of the device back end, kept so a sound played
// again starts without decoding. Voice lines are many and large once decoded
// (a second of 44.1 kHz stereo float is 345 kB), so the least recently used
// chunks beyond a count and a size are freed, but never one a channel still
// plays. Owned by MixerAudioBackend; main thread only.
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
    // About 45 s of decoded sound: the board's effects and the last few
    // voice lines. By count alone, 48 of the story's voice lines held about
    // 55 MB (40 of them decode to 46 MB).
    static constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;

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

    // Frees least recently used chunks while more than `maxChunks` or more
    // than `maxBytes` of samples are kept, skipping those `isInUse` claims.
    void trim(const std::function<bool(const Mix_Chunk*)>& isInUse, std::size_t maxChunks = kMaxChunks,
              std::size_t maxBytes = kMaxBytes);
    // Frees every chunk; only once nothing plays any more.
    void clear();

    std::size_t getCount() const { return entries.size(); }
    // The decoded samples kept, in bytes.
    std::size_t getBytes() const { return bytes; }

private:
    struct Entry {
        Mix_Chunk* chunk = nullptr;
        std::uint64_t lastUse = 0;
    };

    std::map<std::filesystem::path, Entry> entries;
    std::uint64_t useCounter = 0;
    std::size_t bytes = 0;
};

} // namespace quorvane
