/*
 * Stands in for a sound device: music and effects are only recorded, yet each effect reports its
 * end once its file's length has passed. durationOf reads that length through SDL_mixer under the
 * dummy session and caches it per file. playEffect schedules the end on the main queue, and the
 * shared set of playing ids decides at that time whether the end is still reported.
 */
#include "platform/audio/SilentAudioBackend.h"

#include "platform/audio/ChunkCache.h"
#include "platform/foundation/MainQueue.h"

#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

namespace quorvane {

namespace {
// Bytes in one second of SDL_mixer's output, for decoded chunks.
std::optional<double> bytesPerSecond()
{
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec answers 0 while no audio is open, so there is no rate to divide by.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        return std::nullopt;
    }
    // With this session's 44100 Hz, two channels and 32-bit floats: 44100 * 2 * 4 = 352800 bytes a
    // second.
    const double rate = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return rate > 0.0 ? std::optional<double>(rate) : std::nullopt;
}

// Most formats tell their length without decoding; the rest are decoded.
std::optional<double> readDuration(const std::filesystem::path& file)
{
    if (Mix_Music* music = Mix_LoadMUS(file.c_str())) {
        const double seconds = Mix_MusicDuration(music);
        Mix_FreeMusic(music);
        // A negative length means the format cannot tell it, so the file is decoded whole below.
        if (seconds >= 0.0) {
            return seconds;
        }
    }
    Mix_Chunk* chunk = ChunkCache::decode(file);
    if (!chunk) {
        return std::nullopt;
    }
    const std::optional<double> rate = bytesPerSecond();
    const std::optional<double> seconds =
        rate ? std::optional<double>(static_cast<double>(chunk->alen) / *rate) : std::nullopt;
    Mix_FreeChunk(chunk);
    return seconds;
}
} // namespace

SilentAudioBackend::SilentAudioBackend() : session(MixerSession::open(MixerSession::Driver::Dummy))
{
    if (!session) {
        spdlog::warn("Audio: sound lengths are unknown; silent effects end at once");
    }
}

SilentAudioBackend::~SilentAudioBackend() = default;

bool SilentAudioBackend::playMusic(const std::filesystem::path& file)
{
    // Stopping first means a file that fails leaves no music and clears the pause.
    stopMusic();
    if (!durationOf(file)) {
        spdlog::warn("Audio: cannot play the music {}: it cannot be decoded", file.string());
        return false;
    }
    music = file;
    return true;
}

void SilentAudioBackend::stopMusic()
{
    music.reset();
    musicPaused = false;
}

bool SilentAudioBackend::playEffect(SoundSourceId id, const std::filesystem::path& file, const EffectSettings&)
{
    const std::optional<double> seconds = durationOf(file);
    if (!seconds) {
        spdlog::warn("Audio: cannot play the sound {}: it cannot be decoded", file.string());
        return false;
    }
    playing->insert(id);
    played.push_back(file);
    if (played.size() > kPlayedKept) {
        played.pop_front();
    }
    std::weak_ptr<std::set<SoundSourceId>> stillPlaying = playing;
    MainQueue::getSharedInstance().asyncAfter(*seconds, [this, stillPlaying, id] {
        // A stopped effect, or one of a back end that is gone, says nothing.
        auto ids = stillPlaying.lock();
        // A stopped id was erased already, so its timer finds nothing and stays silent.
        if (!ids || ids->erase(id) == 0) {
            return;
        }
        reportEffectFinished(id);
    });
    return true;
}

void SilentAudioBackend::stopEffect(SoundSourceId id)
{
    playing->erase(id);
}

std::optional<double> SilentAudioBackend::durationOf(const std::filesystem::path& file)
{
    if (!session) {
        return 0.0;
    }
    auto found = durations.find(file);
    if (found == durations.end()) {
        // Failures are cached too, so a broken file is not decoded again.
        found = durations.emplace(file, readDuration(file)).first;
    }
    return found->second;
}

} // namespace quorvane
