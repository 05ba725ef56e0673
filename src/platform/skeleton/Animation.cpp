/*
 * Holds the keyed timelines and time-sorted event keys of one animation. `apply` runs bone, then
 * attachment, then colour timelines; attachments take no alpha, so they switch fully regardless of
 * mixing. `collectEvents` depends on the order `addEvent` keeps.
 */
#include "platform/skeleton/Animation.h"

#include <algorithm>

namespace quorvane {

Animation::Animation(std::string animationName, double seconds) : name(std::move(animationName)), duration(seconds)
{}

void Animation::addEvent(SkeletonEvent event)
{
    // `upper_bound` finds the first key later than this time, so a key equal in time to existing
    // ones goes after them.
    const auto after = std::upper_bound(events.begin(), events.end(), event.time,
                                        [](double time, const SkeletonEvent& key) { return time < key.time; });
    events.insert(after, std::move(event));
}

void Animation::apply(Skeleton& skeleton, double time, double alpha) const
{
    for (const auto& timeline : boneTimelines) {
        timeline.apply(skeleton, time, alpha);
    }
    for (const auto& timeline : attachmentTimelines) {
        timeline.apply(skeleton, time);
    }
    for (const auto& timeline : colorTimelines) {
        timeline.apply(skeleton, time, alpha);
    }
}

void Animation::collectEvents(double after, double upTo, std::vector<SkeletonEvent>& out) const
{
    for (const auto& event : events) {
        // The early stop relies on the sorted order; `after` is exclusive and `upTo` inclusive, so
        // a key at exactly `after` is skipped.
        if (event.time > upTo) {
            break;
        }
        if (event.time > after) {
            out.push_back(event);
        }
    }
}

} // namespace quorvane
