#pragma once
// The voice-overs of one speech or tip, played one after another by the
// shared voice player (QuorvaneCocosUtil::enqueueVoices), and whom to tell
// when they are played out. The done target is held weakly: a target that
// is gone is not told. The player may call from another thread than the
// owner's, so the entries and the target are guarded by a lock. Owned by the
// speech bubble or the tip that speaks; the player shares it while it plays.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/media/VoiceQueue.h"

namespace quorvane {

class VoicesData : public VoiceQueue {
public:
    // File names under the voice-over folder; nullopt entries stand for nothing.
    using VoiceList = std::vector<std::optional<std::string>>;
    using DoneSelector = std::function<void()>;

    // No list is an empty queue.
    VoicesData(const std::optional<VoiceList>& voices, std::weak_ptr<void> doneTarget, DoneSelector doneSelector);

    bool hasVoices() const override;
    // The first entry, removed; nullopt too when the queue is empty.
    std::optional<std::string> popFirstVoice() override;
    // Calls the done selector when the target still exists.
    void onDonePlayingVoices() override;
    // Forgets the target and empties the queue: a player still holding it
    // finds nothing more to play and tells nobody.
    void removeTarget();

private:
    mutable std::mutex mutex;
    std::deque<std::optional<std::string>> voices;
    std::weak_ptr<void> doneTarget;
    DoneSelector doneSelector;
};

} // namespace quorvane
