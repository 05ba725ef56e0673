#pragma once
// What the audio engine needs from a sound output: one looped background
// track and short effects known by id. Chosen once at start-up and owned by
// the AudioEngine: MixerAudioBackend plays through the sound device,
// SilentAudioBackend plays nothing but keeps each file's time.
#include "platform/audio/EffectSettings.h"
#include "platform/audio/SoundSource.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace quorvane {

class AudioBackend {
public:
    // Told the id of an effect that played to its end. A back end may call it
    // on its own thread, so it only hands the id over.
    using EffectFinishedHandler = std::function<void(SoundSourceId)>;

    virtual ~AudioBackend() = default;

    // For the log: "mixer" or "silent".
    virtual std::string name() const = 0;

    // Starts `file` in a loop in place of the current track. False, logged,
    // when the file cannot be played; nothing plays then.
    virtual bool playMusic(const std::filesystem::path& file) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // A track is started and not stopped (a paused one counts).
    virtual bool isMusicPlaying() const = 0;
    // 0 to 1; kept for later tracks.
    virtual void setMusicVolume(double volume) = 0;

    // Plays `file` once under `id`. False, logged, when it cannot be played.
    // Otherwise the finished handler gets `id` once when it ends on its own.
    virtual bool playEffect(SoundSourceId id, const std::filesystem::path& file, const EffectSettings& settings) = 0;
    // Silences the effect; its finish is then never reported.
    virtual void stopEffect(SoundSourceId id) = 0;
    // Bytes of decoded sound kept for effects played again (memory counts).
    virtual std::size_t getDecodedBytes() const { return 0; }

    // Set once by the engine before the first effect plays.
    void setEffectFinishedHandler(EffectFinishedHandler handler) { effectFinished = std::move(handler); }

protected:
    void reportEffectFinished(SoundSourceId id) const
    {
        if (effectFinished) {
            effectFinished(id);
        }
    }

private:
    EffectFinishedHandler effectFinished;
};

} // namespace quorvane
