#pragma once
// A queue of voice-over files played one after another by
// QuorvaneCocosUtil::enqueueVoices, as the voice player sees it: entries are
// file names under "Assets/audio/sounds/voiceOvers/" or null markers that
// are skipped, and the owner is told when the queue has been played out.
// The story's voice queue implements it.
#include <optional>
#include <string>

namespace quorvane {

class VoiceQueue {
public:
    virtual ~VoiceQueue() = default;

    // At least one entry is left.
    virtual bool hasVoices() const = 0;
    // Removes the first entry: a file name, or nullopt for a null marker.
    virtual std::optional<std::string> popFirstVoice() = 0;
    // Tells the owner, when it still exists, that the queue is done.
    virtual void onDonePlayingVoices() = 0;
};

} // namespace quorvane
