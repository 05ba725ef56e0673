#pragma once
// Holds SDL's audio subsystem and SDL_mixer open for one back end, and
// closes them again. The device back end opens the system's sound device;
// the silent back end opens SDL's "dummy" driver, which plays nowhere but
// lets SDL_mixer decode files so their lengths are known. Both mix 32-bit
// float samples.
#include <memory>

namespace quorvane {

class MixerSession {
public:
    enum class Driver { System, Dummy };

    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kChunkFrames = 1024;

    // nullptr, logged, when the driver or SDL_mixer cannot be opened.
    static std::unique_ptr<MixerSession> open(Driver driver);
    ~MixerSession();
    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;

private:
    MixerSession() = default;
};

} // namespace quorvane
