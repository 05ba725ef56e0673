#pragma once
// The game's sound: one looped background track with a volume that tweens
// ("bgVolume"), and sound effects played once, each answered as a
// SoundSource whose end is reported on the main thread. Voice lines are
// effects played one after another from those reports. One shared instance,
// its back end chosen at start-up (setUpShared); main thread only.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundSource.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quorvane {

class AudioEngine {
public:
    // The tweenable property of the background volume. get/setFloatProperty
    // match the engine's ActionTarget, so an adapter can hand the engine's
    // tween actions to it.
    static constexpr const char* kBackgroundVolumeKey = "bgVolume";
    static constexpr double kFullVolume = 1.0;

    enum class Output {
        // The sound device when it opens, else silent.
        Device,
        // No device at all (--headless, tests).
        Silent,
    };

    // Created silent on first use unless setUpShared() came first.
    static AudioEngine& getSharedInstance();
    // Replaces the shared engine by one on the chosen output (start-up).
    static void setUpShared(Output output);
    static void resetSharedInstanceForTesting();
    // Never nullptr: a device that does not open falls back to silence.
    static std::unique_ptr<AudioBackend> makeBackend(Output output);

    explicit AudioEngine(std::unique_ptr<AudioBackend> chosen);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    const AudioBackend& backend() const { return *output; }

    // Background track. `file` is resolved by AudioFileResolver. Starting a
    // track replaces the current one, even when it is the same; false, with
    // a log line and no music, when no playable file is found.
    bool playBackgroundMusic(const std::filesystem::path& file);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // A track is started and not stopped; a paused track counts.
    bool isBackgroundMusicPlaying() const;
    // 0 to 1, kept across tracks; NaN is ignored.
    double backgroundVolume() const { return musicVolume; }
    void setBackgroundVolume(double volume);

    // kBackgroundVolumeKey only; other names are ignored / nullopt.
    void setFloatProperty(const std::string& name, double value);
    std::optional<double> getFloatProperty(const std::string& name) const;

    // Plays `file` (resolved by AudioFileResolver) once. Never nullptr: a
    // missing or undecodable file is logged and its source finishes on the
    // next turn of the main queue, so a voice chain goes on.
    std::shared_ptr<SoundSource> playEffect(const std::filesystem::path& file, const EffectSettings& settings = {});
    // Silences one effect, or all; a stopped effect never reports its end.
    void stopEffect(SoundSourceId id);
    void stopAllEffects();
    // Effects started whose end has not been reported, nor stopped.
    std::size_t playingEffectCount() const { return sources->size(); }

private:
    using SourceTable = std::map<SoundSourceId, std::shared_ptr<SoundSource>>;

    // On the main thread, from the back end's report.
    static void finish(SourceTable& table, SoundSourceId id);
    // Hands a finished id to the main queue; any thread.
    static void reportFinished(const std::weak_ptr<SourceTable>& table, SoundSourceId id);

    // Shared with queued end reports, which may outlive the engine.
    std::shared_ptr<SourceTable> sources = std::make_shared<SourceTable>();
    // Declared after `sources`: destroyed first, so no report comes later.
    std::unique_ptr<AudioBackend> output;
    SoundSourceId lastId = 0;
    double musicVolume = kFullVolume;
};

} // namespace quorvane
