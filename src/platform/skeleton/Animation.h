#pragma once
// A named animation of a skeleton: keyed bone and slot timelines and event
// keys over a duration. Read-only once loaded; owned by SkeletonData and
// played by AnimationState.
#include <string>
#include <vector>

#include "platform/skeleton/BoneTimeline.h"
#include "platform/skeleton/SkeletonEvent.h"
#include "platform/skeleton/SlotAttachmentTimeline.h"
#include "platform/skeleton/SlotColorTimeline.h"

namespace quorvane {

class Skeleton;

class Animation {
public:
    Animation(std::string animationName, double seconds);

    const std::string& getName() const { return name; }
    double getDuration() const { return duration; }

    void addBoneTimeline(BoneTimeline timeline) { boneTimelines.push_back(std::move(timeline)); }
    void addAttachmentTimeline(SlotAttachmentTimeline timeline) { attachmentTimelines.push_back(std::move(timeline)); }
    void addColorTimeline(SlotColorTimeline timeline) { colorTimelines.push_back(std::move(timeline)); }
    // Keys are kept in time order (equal times in the order added).
    void addEvent(SkeletonEvent event);

    const std::vector<BoneTimeline>& getBoneTimelines() const { return boneTimelines; }
    const std::vector<SlotAttachmentTimeline>& getAttachmentTimelines() const { return attachmentTimelines; }
    const std::vector<SlotColorTimeline>& getColorTimelines() const { return colorTimelines; }
    const std::vector<SkeletonEvent>& getEvents() const { return events; }

    // Poses the skeleton at `time` (0..duration), moving bones and colours by
    // `alpha` from where they are (1: all the way).
    void apply(Skeleton& skeleton, double time, double alpha) const;
    // Appends the event keys with after < time <= upTo, in time order.
    void collectEvents(double after, double upTo, std::vector<SkeletonEvent>& out) const;

private:
    std::string name;
    double duration;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotAttachmentTimeline> attachmentTimelines;
    std::vector<SlotColorTimeline> colorTimelines;
    std::vector<SkeletonEvent> events;
};

} // namespace quorvane
