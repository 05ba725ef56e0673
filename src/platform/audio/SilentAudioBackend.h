#pragma once
// The back end of tests and headless runs: no sound reaches a device, but
// every effect lasts as long as its file and reports its end on time by
// Clock::current(), so a voice of 1.2 s finishes after 1.2 s of game time.
// Lengths come from SDL_mixer under SDL's dummy driver, so they match what
// the device back end would play. Owned by the AudioEngine; main thread only.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixerSession.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace quorvane {

class SilentAudioBackend final : public AudioBackend {
public:
    SilentAudioBackend();
    ~SilentAudioBackend() override;

    std::string name() const override { return "silent"; }
    bool playMusic(const std::filesystem::path& file) override;
    void stopMusic() override;
    void pauseMusic() override { musicPaused = music.has_value(); }
    void resumeMusic() override { musicPaused = false; }
    bool isMusicPlaying() const override { return music.has_value(); }
    void setMusicVolume(double volume) override { musicVolume = volume; }
    bool playEffect(SoundSourceId id, const std::filesystem::path& file, const EffectSettings& settings) override;
    void stopEffect(SoundSourceId id) override;

    // Seconds `file` plays for; nullopt when it cannot be decoded. Lengths
    // are read once per file. Without the dummy driver every file counts as
    // 0 s long.
    std::optional<double> durationOf(const std::filesystem::path& file);

    // What a device would be doing, for tests.
    const std::optional<std::filesystem::path>& currentMusic() const { return music; }
    bool isMusicPaused() const { return musicPaused; }
    double currentMusicVolume() const { return musicVolume; }
    std::size_t playingEffectCount() const { return playing->size(); }
    // The effects started, oldest first: the last kPlayedKept of them, so a
    // long headless run keeps no growing list.
    static constexpr std::size_t kPlayedKept = 256;
    const std::deque<std::filesystem::path>& playedEffects() const { return played; }

private:
    std::unique_ptr<MixerSession> session;
    std::map<std::filesystem::path, std::optional<double>> durations;
    std::optional<std::filesystem::path> music;
    std::deque<std::filesystem::path> played;
    bool musicPaused = false;
    double musicVolume = 1.0;
    // Shared with the pending end-of-effect jobs, which may outlive us.
    std::shared_ptr<std::set<SoundSourceId>> playing = std::make_shared<std::set<SoundSourceId>>();
};

} // namespace quorvane
