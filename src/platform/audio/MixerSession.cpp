#include "platform/audio/MixerSession.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

namespace quorvane {

namespace {
constexpr const char* kDummyDriverName = "dummy";
// Mixed in floating point: SDL sums float channels without clamping, so the
// master limiter (MasterLimiter) sees the true sum and can bend it, where 16
// bits would already have been cut flat at full scale. SDL converts to
// whatever the device takes afterwards.
constexpr SDL_AudioFormat kMixFormat = AUDIO_F32SYS;

bool initAudioSubsystem(MixerSession::Driver driver)
{
    if (driver == MixerSession::Driver::Dummy) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kDummyDriverName, SDL_HINT_OVERRIDE);
    }
    const bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Only this start-up should see the hint; a later device back end asks
    // for the system's driver again.
    if (driver == MixerSession::Driver::Dummy) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    return opened;
}
} // namespace

std::unique_ptr<MixerSession> MixerSession::open(Driver driver)
{
    const char* which = driver == Driver::Dummy ? "the dummy audio driver" : "the sound device";
    if (!initAudioSubsystem(driver)) {
        spdlog::warn("Audio: cannot start {}: {}", which, SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, kMixFormat, kChannels, kChunkFrames) != 0) {
        spdlog::warn("Audio: cannot open {}: {}", which, Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<MixerSession>(new MixerSession());
}

MixerSession::~MixerSession()
{
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace quorvane
