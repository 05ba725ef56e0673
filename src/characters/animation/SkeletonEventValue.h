#pragma once
// The integer values of the timeline events in the skeleton files, which
// powers and story executors listen for. A separate set from EventType,
// though 9, 18 and 27 are codes there too.

namespace quorvane {

enum SkeletonEventValue : int {
    SkeletonEventHammerImpact = 9,
    SkeletonEventWarHammerRelease = 18,
    SkeletonEventPushContact = 27,
    SkeletonEventMaulImpact = 45,
};

} // namespace quorvane
