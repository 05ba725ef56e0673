#pragma once
// Plays music and effects through the sound device with SDL2_mixer. Each
// effect gets a mixer channel of its own; SDL_mixer reports a finished
// channel on its audio thread, and the channel table below (under a lock)
// turns that into the effect's id for the engine. SDL2_mixer cannot change
// pitch, so effects play at their recorded pitch (logged once at debug).
// Every mixed buffer passes through the MasterLimiter, so sounds played
// together never clip. One file started several times at once (a hint's
// whistle for each hinted candy) plays as loud as once: copies of one wave
// started together add up in step, so three would sound one three times as
// loud; each copy plays at its share instead.
// Only one can be open at a time, as SDL_mixer is process-wide.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/ChunkCache.h"
#include "platform/audio/MixerSession.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace quorvane {

class MixerAudioBackend final : public AudioBackend {
public:
    // Effects that can sound at once; one more is refused and logged.
    static constexpr int kEffectChannels = 32;
    // Plays of one file started within this time of each other count as
    // started together: well within one frame of the game.
    static constexpr std::chrono::milliseconds kTogetherWindow{30};

    // nullptr, logged, when no sound device opens.
    static std::unique_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;

    std::string name() const override { return "mixer"; }
    bool playMusic(const std::filesystem::path& file) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return music != nullptr; }
    void setMusicVolume(double volume) override;
    bool playEffect(SoundSourceId id, const std::filesystem::path& file, const EffectSettings& settings) override;
    void stopEffect(SoundSourceId id) override;
    std::size_t getDecodedBytes() const override { return chunks.getBytes(); }

private:
    // What a mixer channel plays. A channel is free once `chunk` is null:
    // only SDL_mixer's finished callback clears it, after the channel has
    // let go of the chunk.
    struct Channel {
        SoundSourceId id = 0;
        Mix_Chunk* chunk = nullptr;
        // As asked, before sharing with copies started together.
        double volume = 0.0;
        std::chrono::steady_clock::time_point started;
    };

    explicit MixerAudioBackend(std::unique_ptr<MixerSession> session);

    // SDL_mixer's channel callback, on its audio thread.
    static void channelFinished(int channel);
    // SDL_mixer's hook on each whole mixed buffer, on its audio thread.
    static void finishMix(void* unused, unsigned char* stream, int bytes);
    void onChannelFinished(int channel);
    // Claims a free channel for `id`; nullopt when all are busy.
    std::optional<int> claimChannel(SoundSourceId id, Mix_Chunk* chunk, double volume);
    // Sets the volume of `channel` and of every channel that started the
    // same chunk together with it, each its share.
    void shareVolume(int channel);
    void releaseChunks();

    static std::atomic<MixerAudioBackend*> active;

    std::unique_ptr<MixerSession> session;
    ChunkCache chunks;
    Mix_Music* music = nullptr;
    double musicVolume = 1.0;
    bool pitchWarned = false;
    // SDL_mixer may hold its own audio lock while taking this one, so no
    // SDL_mixer function is called while it is held.
    std::mutex channelMutex;
    std::vector<Channel> channels;
};

} // namespace quorvane
