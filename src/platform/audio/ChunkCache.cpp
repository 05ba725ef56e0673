/*
 * Maps file paths to decoded chunks and stamps each lookup with a rising counter that trim uses as
 * recency, while `bytes` keeps the total sample length. get decodes on a miss; trim evicts the
 * oldest chunks not in use; clear and the destructor free all of them.
 */
#include "platform/audio/ChunkCache.h"

#include <SDL_mixer.h>

namespace quorvane {

ChunkCache::~ChunkCache()
{
    clear();
}

Mix_Chunk* ChunkCache::get(const std::filesystem::path& file)
{
    auto found = entries.find(file);
    if (found == entries.end()) {
        Mix_Chunk* chunk = decode(file);
        if (!chunk) {
            return nullptr;
        }
        found = entries.emplace(file, Entry{chunk, 0}).first;
        // alen is the chunk's sample data length in bytes.
        bytes += chunk->alen;
    }
    // Both hits and new entries get a fresh stamp, so the highest stamp belongs to the latest use.
    found->second.lastUse = ++useCounter;
    return found->second.chunk;
}

Mix_Chunk* ChunkCache::decode(const std::filesystem::path& file)
{
    // SDL_mixer 2.6 leaks the file handle it opens itself when the format is
    // unknown, so the file is opened and closed here.
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    if (!stream) {
        return nullptr;
    }
    // The 0 tells the mixer not to close the stream; it is closed on the next line.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    return chunk;
}

void ChunkCache::trim(const std::function<bool(const Mix_Chunk*)>& isInUse, std::size_t maxChunks, std::size_t maxBytes)
{
    while (entries.size() > maxChunks || bytes > maxBytes) {
        auto oldest = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (isInUse(it->second.chunk)) {
                continue;
            }
            if (oldest == entries.end() || it->second.lastUse < oldest->second.lastUse) {
                oldest = it;
            }
        }
        // Every remaining chunk is in use, so trimming stops even when the limits are still
        // exceeded.
        if (oldest == entries.end()) {
            return;
        }
        // The byte total is lowered before the chunk is freed, while its length can still be read.
        bytes -= oldest->second.chunk->alen;
        Mix_FreeChunk(oldest->second.chunk);
        entries.erase(oldest);
    }
}

void ChunkCache::clear()
{
    for (auto& [file, entry] : entries) {
        Mix_FreeChunk(entry.chunk);
    }
    entries.clear();
    bytes = 0;
}

} // namespace quorvane
