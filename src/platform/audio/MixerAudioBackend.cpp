/*
 * Plays music and effects through SDL_mixer on a session opened by open(), which refuses a second
 * instance while one is registered in the static `active` pointer. Each effect takes a free
 * channel slot that records its id, chunk, requested volume and start time. channelMutex guards
 * these slots because SDL_mixer's channel-finished callback runs on the audio thread, clears the
 * slot and reports the id. Effects of the same chunk started close together split their volume,
 * decoded chunks are cached and trimmed after each play, and a post-mix hook runs the limiter on
 * every mixed buffer. The destructor unhooks the callbacks before it halts or frees anything.
 */
#include "platform/audio/MixerAudioBackend.h"

#include "platform/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

namespace quorvane {

namespace {
constexpr int kLoopForever = -1;
constexpr int kPlayOnce = 0;
constexpr double kFullPanLevel = 255.0;

int mixerVolume(double volume)
{
    // MIX_MAX_VOLUME is 128, so a volume of 0.5 maps to 64.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

// Balance rather than constant power: the centre keeps both sides at full
// level, as the game's effects were mixed for.
Uint8 panLevel(double side)
{
    return static_cast<Uint8>(std::lround(std::clamp(side, 0.0, 1.0) * kFullPanLevel));
}
} // namespace

std::atomic<MixerAudioBackend*> MixerAudioBackend::active{nullptr};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open()
{
    // The mixer's callbacks are global and routed through `active`, so only one device back end
    // can exist at a time.
    if (active.load()) {
        spdlog::warn("Audio: the sound device is already in use by another mixer back end");
        return nullptr;
    }
    auto session = MixerSession::open(MixerSession::Driver::System);
    if (!session) {
        return nullptr;
    }
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(session)));
}

MixerAudioBackend::MixerAudioBackend(std::unique_ptr<MixerSession> openSession) : session(std::move(openSession))
{
    // The mixer may allocate a different count; the slot vector follows what it reports, so slot
    // index and channel number match, and a negative result counts as none.
    const int allocated = Mix_AllocateChannels(kEffectChannels);
    channels.resize(static_cast<std::size_t>(std::max(allocated, 0)));
    active.store(this);
    // Both hooks are plain functions; they reach this object through `active`.
    Mix_ChannelFinished(&MixerAudioBackend::channelFinished);
    Mix_SetPostMix(&MixerAudioBackend::finishMix, nullptr);
}

MixerAudioBackend::~MixerAudioBackend()
{
    // Once the callback is unset under SDL_mixer's lock, no audio thread call
    // can be inside onChannelFinished any more.
    Mix_ChannelFinished(nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    active.store(nullptr);
    // With the callback unset and `active` null, halting the channels reports nothing.
    Mix_HaltChannel(-1);
    stopMusic();
    // Chunks are freed only after every channel has halted, which clear requires.
    chunks.clear();
    session.reset();
}

bool MixerAudioBackend::playMusic(const std::filesystem::path& file)
{
    stopMusic();
    music = Mix_LoadMUS(file.c_str());
    if (!music) {
        spdlog::warn("Audio: cannot play the music {}: {}", file.string(), Mix_GetError());
        return false;
    }
    // The loaded music is freed by stopMusic when the start fails.
    if (Mix_PlayMusic(music, kLoopForever) != 0) {
        spdlog::warn("Audio: cannot play the music {}: {}", file.string(), Mix_GetError());
        stopMusic();
        return false;
    }
    // The stored volume is applied to each new track.
    Mix_VolumeMusic(mixerVolume(musicVolume));
    return true;
}

void MixerAudioBackend::stopMusic()
{
    if (!music) {
        return;
    }
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
}

void MixerAudioBackend::pauseMusic()
{
    if (music) {
        Mix_PauseMusic();
    }
}

void MixerAudioBackend::resumeMusic()
{
    if (music) {
        Mix_ResumeMusic();
    }
}

void MixerAudioBackend::setMusicVolume(double volume)
{
    musicVolume = volume;
    Mix_VolumeMusic(mixerVolume(volume));
}

bool MixerAudioBackend::playEffect(SoundSourceId id, const std::filesystem::path& file, const EffectSettings& settings)
{
    // The pitch notice is logged once per back end.
    if (settings.pitch != EffectSettings::kNormalPitch && !pitchWarned) {
        pitchWarned = true;
        spdlog::debug("Audio: the mixer cannot change pitch; effects play at their recorded pitch");
    }
    Mix_Chunk* chunk = chunks.get(file);
    if (!chunk) {
        spdlog::warn("Audio: cannot play the sound {}: {}", file.string(), Mix_GetError());
        return false;
    }
    // The slot is claimed before volume and panning are set, because shareVolume reads it.
    const std::optional<int> channel = claimChannel(id, chunk, settings.volume);
    if (!channel) {
        spdlog::warn("Audio: all {} effect channels are busy; {} is not played", channels.size(), file.string());
        return false;
    }
    // Volume and panning stay on a channel, so both are set for every play.
    shareVolume(*channel);
    // Pan 0 gives both sides 1.0, that is 255 each; pan 0.5 gives left 0.5 (128) and right 1.5,
    // clamped to 255.
    Mix_SetPanning(*channel, panLevel(1.0 - settings.pan), panLevel(1.0 + settings.pan));
    if (Mix_PlayChannel(*channel, chunk, kPlayOnce) < 0) {
        spdlog::warn("Audio: cannot play the sound {}: {}", file.string(), Mix_GetError());
        std::lock_guard lock(channelMutex);
        // The slot is freed so it can be claimed again; no end is reported, since the caller
        // treats false as a failure.
        channels[static_cast<std::size_t>(*channel)] = {};
        return false;
    }
    // Trimming runs after the play starts, so the chunk just started counts as in use.
    releaseChunks();
    return true;
}

void MixerAudioBackend::stopEffect(SoundSourceId id)
{
    int channel = -1;
    {
        std::lock_guard lock(channelMutex);
        for (std::size_t i = 0; i < channels.size(); ++i) {
            if (channels[i].id == id) {
                // Forgetting the id first keeps the halt from being reported.
                channels[i].id = 0;
                channel = static_cast<int>(i);
                break;
            }
        }
    }
    if (channel >= 0) {
        // The halt happens outside the lock, since it can trigger onChannelFinished, which locks
        // channelMutex.
        Mix_HaltChannel(channel);
    }
}

void MixerAudioBackend::channelFinished(int channel)
{
    // Once the destructor has cleared `active`, late calls are dropped.
    if (MixerAudioBackend* backend = active.load()) {
        backend->onChannelFinished(channel);
    }
}

// `bytes` is divided into float samples: 4096 bytes are 1024 samples.
void MixerAudioBackend::finishMix(void* /*unused*/, unsigned char* stream, int bytes)
{
    // The session opens the mixer in float samples (MixerSession).
    MasterLimiter::apply(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
}

void MixerAudioBackend::onChannelFinished(int channel)
{
    SoundSourceId id = 0;
    {
        std::lock_guard lock(channelMutex);
        // Channels outside the slot vector are ignored.
        if (channel < 0 || static_cast<std::size_t>(channel) >= channels.size()) {
            return;
        }
        id = channels[static_cast<std::size_t>(channel)].id;
        // Clearing the chunk frees the slot for claimChannel; until this runs, a stopped effect's
        // slot stays busy.
        channels[static_cast<std::size_t>(channel)] = {};
    }
    // An id of 0 means stopEffect already forgot it, so the halt goes unreported.
    if (id != 0) {
        reportEffectFinished(id);
    }
}

std::optional<int> MixerAudioBackend::claimChannel(SoundSourceId id, Mix_Chunk* chunk, double volume)
{
    std::lock_guard lock(channelMutex);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // A slot is free only when its chunk is null; a cleared id alone does not free it.
        if (!channels[i].chunk) {
            channels[i] = Channel{id, chunk, volume, std::chrono::steady_clock::now()};
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void MixerAudioBackend::shareVolume(int channel)
{
    std::vector<std::pair<int, double>> together;
    {
        std::lock_guard lock(channelMutex);
        const Channel& started = channels[static_cast<std::size_t>(channel)];
        for (std::size_t i = 0; i < channels.size(); ++i) {
            const Channel& other = channels[i];
            // The started channel matches itself. Three of one whistle started together each play
            // at a third of their own volumes.
            if (other.chunk == started.chunk && other.started + kTogetherWindow > started.started) {
                together.emplace_back(static_cast<int>(i), other.volume);
            }
        }
    }
    // Only this thread claims channels, so none of these changed hands since;
    // one that ended meanwhile just keeps a volume it no longer uses.
    const auto share = 1.0 / static_cast<double>(together.size());
    for (const auto& [each, volume] : together) {
        Mix_Volume(each, mixerVolume(volume * share));
    }
}

void MixerAudioBackend::releaseChunks()
{
    std::unordered_set<const Mix_Chunk*> playing;
    {
        std::lock_guard lock(channelMutex);
        for (const Channel& channel : channels) {
            if (channel.chunk) {
                playing.insert(channel.chunk);
            }
        }
    }
    // The in-use set is a snapshot taken under the lock; trim then runs without holding it.
    chunks.trim([&playing](const Mix_Chunk* chunk) { return playing.count(chunk) > 0; });
}

} // namespace quorvane
