#pragma once
// One animation placed on a track of an AnimationState: what plays, whether
// it loops, how far it has played and how it fades in from the animation it
// replaced. Owned by the AnimationState; a pointer to one is valid until the
// state's next change.
#include <string>

#include "platform/skeleton/Animation.h"

namespace quorvane {

struct TrackEntry {
    // Never null: a name the skeleton lacks plays an empty animation.
    const Animation* animation = nullptr;
    // The name asked for.
    std::string name;
    bool loop = false;
    // Seconds played since the entry started.
    double trackTime = 0.0;
    // Queued entries: when to start (see AnimationState::addAnimation);
    // a waiting entry: seconds left before it starts.
    double delay = 0.0;
    // Added to an empty track with a delay, and not started yet.
    bool waiting = false;
    // Its time has been reported at least once, so events at time 0 are behind it.
    bool reported = false;
    // A one-shot that has reached its end (and reported its completion).
    bool finished = false;
    // Cross-fade from the replaced entry.
    double mixDuration = 0.0;
    double mixTime = 0.0;
};

} // namespace quorvane
