#pragma once
// One play of a sound effect, answered by AudioEngine::playEffect: its id
// and the call to make when it has played to its end. The engine keeps the
// source while it plays, so the finished call arrives even when the caller
// dropped its pointer; a caller that wants to stop it later keeps the id.
#include <cstdint>
#include <functional>
#include <utility>

namespace quorvane {

using SoundSourceId = std::uint32_t;

class SoundSource {
public:
    explicit SoundSource(SoundSourceId id) : sourceId(id) {}

    // Unique among the engine's plays; never 0.
    SoundSourceId id() const { return sourceId; }

    // Called once, on the main thread, when the sound has played to its end
    // or could not be played at all (a missing or broken file), so a caller
    // waiting for it never waits forever. A stopped sound never calls it.
    // Replaces an earlier callback.
    void setOnFinished(std::function<void()> callback) { onFinished = std::move(callback); }

private:
    friend class AudioEngine;

    // Hands the callback over once: later finishes find none.
    std::function<void()> takeOnFinished() { return std::exchange(onFinished, nullptr); }

    SoundSourceId sourceId;
    std::function<void()> onFinished;
};

} // namespace quorvane
