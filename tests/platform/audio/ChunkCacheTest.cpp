// The decoded sounds the device back end keeps: the built voice lines and
// effects decoded by SDL_mixer under its dummy driver, as the device decodes
// them (44.1 kHz stereo float). Voice lines are large once decoded, so the
// cache is bounded by size as well as by count, and a chunk still playing is
// never freed.
#include "platform/audio/ChunkCache.h"

#include "platform/audio/MixerSession.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

namespace quorvane {
namespace {

class ChunkCacheTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        session = MixerSession::open(MixerSession::Driver::Dummy);
        ASSERT_TRUE(session);
    }
    void TearDown() override
    {
        cache.reset();
        session.reset();
        TestEnvironment::TearDown();
    }

    // Every built story voice line, sorted so runs agree.
    std::vector<std::filesystem::path> voiceLines()
    {
        std::vector<std::filesystem::path> files;
        const auto folder = environment().bundleRoot() / "Assets" / "audio" / "sounds" / "voiceOvers" / "story";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() == ".ogg") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::unique_ptr<MixerSession> session;
    std::unique_ptr<ChunkCache> cache = std::make_unique<ChunkCache>();
};

// Forty story lines, fewer than the count allows: decoded, they are far
// more than the size allows, and a trim brings them under it, freeing the
// oldest first and keeping the one still playing.
TEST_F(ChunkCacheTest, VoiceLinesAreKeptWithinTheSizeAsWellAsTheCount)
{
    const auto files = voiceLines();
    ASSERT_GE(files.size(), 40u);
    std::vector<Mix_Chunk*> chunks;
    std::size_t decoded = 0;
    for (std::size_t i = 0; i < 40; ++i) {
        Mix_Chunk* chunk = cache->get(files[i]);
        ASSERT_NE(chunk, nullptr) << files[i];
        chunks.push_back(chunk);
        decoded += chunk->alen;
    }
    ASSERT_LT(chunks.size(), ChunkCache::kMaxChunks);
    ASSERT_GT(decoded, ChunkCache::kMaxBytes) << "the lines must outgrow the size for the test to mean anything";
    EXPECT_EQ(cache->getBytes(), decoded);

    Mix_Chunk* playing = chunks.front();
    cache->trim([playing](const Mix_Chunk* chunk) { return chunk == playing; });
    EXPECT_LE(cache->getBytes(), ChunkCache::kMaxBytes);
    EXPECT_LT(cache->getCount(), chunks.size());
    // The playing one stays; the newest are what is kept besides it.
    EXPECT_EQ(cache->get(files[0]), playing);
    const std::size_t kept = cache->getCount();
    EXPECT_EQ(cache->get(files[39]), chunks[39]);
    EXPECT_EQ(cache->getCount(), kept) << "the newest line was freed and decoded again";

    cache->clear();
    EXPECT_EQ(cache->getBytes(), 0u);
    EXPECT_EQ(cache->getCount(), 0u);
}

// The count still bounds many small effects; a cache within both bounds
// keeps everything.
TEST_F(ChunkCacheTest, TrimKeepsWhatIsWithinBothBounds)
{
    const auto files = voiceLines();
    ASSERT_GE(files.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_NE(cache->get(files[i]), nullptr);
    }
    const std::size_t bytes = cache->getBytes();
    const auto nothingPlays = [](const Mix_Chunk*) { return false; };
    cache->trim(nothingPlays, 6, bytes);
    EXPECT_EQ(cache->getCount(), 6u);
    cache->trim(nothingPlays, 4, bytes);
    EXPECT_EQ(cache->getCount(), 4u);
    EXPECT_LT(cache->getBytes(), bytes);
}

} // namespace
} // namespace quorvane
