#pragma once
// Plays a skeleton's animations on numbered tracks: looping or one-shot
// entries, queued entries, cross-fades between them, and the start, end,
// complete and event listeners. Owned by a SkeletonNode (or a test), which
// calls update() then apply() once a frame.
//
// Tracks are kept in a map and exist only while they hold something, since
// the game takes a new track number for every one-shot animation; a finished
// one-shot leaves its track (its last pose stays on the skeleton). Listener
// calls are queued while the state changes and delivered when it is
// consistent again: at the end of apply(), or at the end of the call that
// set, queued or cleared an animation. Listeners may change any track.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonEvent.h"
#include "platform/skeleton/TrackEntry.h"

namespace quorvane {

class Skeleton;

class AnimationState {
public:
    using TrackListener = std::function<void(int trackIndex)>;
    using EventListener = std::function<void(int trackIndex, const SkeletonEvent& event)>;

    // Times closer than this count as equal, so sums of frame times that
    // round just below a key or an end still reach it on that frame.
    static constexpr double kTimeEpsilon = 1e-6;
    // A stall longer than this many loops reports only this many completions.
    static constexpr int kMaxLoopsReported = 100;

    explicit AnimationState(std::shared_ptr<const SkeletonData> skeletonData);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Replaces what plays on the track (dropping what was queued there),
    // cross-fading when a mix is set. False when the track is negative
    // (nothing happens) or the skeleton lacks the animation (logged once;
    // an empty animation of no length plays, so its completion still comes).
    bool setAnimation(int trackIndex, const std::string& name, bool loop);
    // Queues the animation after the track's last one: it starts `delay`
    // seconds after that one started, or, for a delay of 0 or less, at that
    // one's duration plus the delay. On an empty track it starts after
    // `delay` seconds. False as for setAnimation.
    bool addAnimation(int trackIndex, const std::string& name, bool loop, double delay);
    // Stops the track; the skeleton keeps its pose.
    void clearTrack(int trackIndex);
    void clearTracks();

    // Cross-fade time from one animation to another on the same track.
    void setMix(const std::string& from, const std::string& to, double seconds);
    // The cross-fade time of pairs without their own; 0 at first.
    void setDefaultMix(double seconds) { defaultMix = seconds; }
    double getMix(const std::string& from, const std::string& to) const;

    // The entry playing (or waiting to start) on the track, or nullptr.
    const TrackEntry* getCurrent(int trackIndex) const;
    // The tracks holding something.
    std::size_t getTrackCount() const { return tracks.size(); }

    // Moves time on by `dt` seconds (negative counts as 0).
    void update(double dt);
    // Poses the skeleton from every track (lower tracks first), frees the
    // finished one-shot tracks, then calls the listeners.
    void apply(Skeleton& skeleton);

    void setStartListener(TrackListener listener) { startListener = std::move(listener); }
    void setEndListener(TrackListener listener) { endListener = std::move(listener); }
    // At the end of every loop of a looping animation and at the end of a one-shot.
    void setCompleteListener(TrackListener listener) { completeListener = std::move(listener); }
    void setEventListener(EventListener listener) { eventListener = std::move(listener); }
    void clearListeners();

private:
    struct Track {
        std::optional<TrackEntry> current;
        std::optional<TrackEntry> mixingFrom;
        std::deque<TrackEntry> queue;
    };
    struct Notification {
        enum class Kind { Start, End, Complete, Event };
        Kind kind = Kind::Start;
        int track = 0;
        SkeletonEvent event;
    };

    bool checkTrackIndex(int trackIndex, const std::string& name) const;
    TrackEntry makeEntry(const std::string& name, bool loop);
    void replaceCurrent(int trackIndex, Track& track, TrackEntry incoming);
    void advanceTrack(int trackIndex, Track& track, double dt);
    void reportPassage(int trackIndex, TrackEntry& entry, double previous);
    void reportEvents(int trackIndex, const TrackEntry& entry, double after, double upTo);
    static double animationTime(const TrackEntry& entry);
    void notify(Notification::Kind kind, int trackIndex, SkeletonEvent event = {});
    void drain();

    std::shared_ptr<const SkeletonData> data;
    Animation emptyAnimation{"", 0.0};
    std::map<int, Track> tracks;
    std::map<std::pair<std::string, std::string>, double> mixes;
    double defaultMix = 0.0;
    std::set<std::string> reportedMissing;

    std::deque<Notification> pending;
    bool draining = false;
    std::vector<SkeletonEvent> eventScratch;

    TrackListener startListener;
    TrackListener endListener;
    TrackListener completeListener;
    EventListener eventListener;
};

} // namespace quorvane
