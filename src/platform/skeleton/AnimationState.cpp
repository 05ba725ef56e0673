/*
 * Plays one skeleton's animations on numbered tracks. Each track has a current entry, an entry it
 * may be mixing away from and a queue of entries to follow. `update` advances track times, starts
 * queued entries when their start point is reached, and works out which event keys and loop
 * completions were passed. `apply` poses the skeleton from the started entries and removes tracks
 * whose last entry finished. Start, End, Complete and Event notices are queued by `notify` and
 * delivered by `drain`, which `update` does not call, so notices raised during `update` reach
 * listeners at the next `apply` or track change.
 */
#include "platform/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "platform/skeleton/Skeleton.h"

namespace quorvane {

namespace {

// Used as the `after` bound of a first or restarted pass, so keys at time 0 are reported.
constexpr double kBeforeStart = -std::numeric_limits<double>::infinity();

// NaN and infinities become 0 so that durations, delays and mix times stay finite.
double sanitized(double seconds)
{
    return std::isfinite(seconds) ? seconds : 0.0;
}

} // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> skeletonData) : data(std::move(skeletonData))
{
    // A null data pointer is replaced, so `data` is never null in the methods below.
    if (!data) {
        data = SkeletonData::createEmpty();
    }
}

bool AnimationState::setAnimation(int trackIndex, const std::string& name, bool loop)
{
    if (!checkTrackIndex(trackIndex, name)) {
        return false;
    }
    TrackEntry entry = makeEntry(name, loop);
    // An unknown name still plays, as the empty animation; only the return value tells the caller.
    const bool known = entry.animation != &emptyAnimation;
    Track& track = tracks[trackIndex];
    // `setAnimation` drops anything queued, unlike `addAnimation`.
    track.queue.clear();
    replaceCurrent(trackIndex, track, std::move(entry));
    drain();
    return known;
}

bool AnimationState::addAnimation(int trackIndex, const std::string& name, bool loop, double delay)
{
    if (!checkTrackIndex(trackIndex, name)) {
        return false;
    }
    TrackEntry entry = makeEntry(name, loop);
    const bool known = entry.animation != &emptyAnimation;
    // A positive delay on a queued entry is a track time of the entry before it; zero or negative
    // counts from that entry's end.
    entry.delay = sanitized(delay);
    Track& track = tracks[trackIndex];
    // With a current entry the new one waits in the queue. On an empty track a delay makes it a
    // waiting current entry with no Start yet; otherwise it starts at once.
    if (track.current) {
        track.queue.push_back(std::move(entry));
    } else if (entry.delay > kTimeEpsilon) {
        entry.waiting = true;
        track.current = std::move(entry);
    } else {
        entry.delay = 0.0;
        replaceCurrent(trackIndex, track, std::move(entry));
    }
    drain();
    return known;
}

void AnimationState::clearTrack(int trackIndex)
{
    const auto found = tracks.find(trackIndex);
    if (found == tracks.end()) {
        return;
    }
    // A waiting entry never got a Start, so it gets no End either.
    if (found->second.current && !found->second.current->waiting) {
        notify(Notification::Kind::End, trackIndex);
    }
    tracks.erase(found);
    drain();
}

void AnimationState::clearTracks()
{
    for (const auto& [index, track] : tracks) {
        if (track.current && !track.current->waiting) {
            notify(Notification::Kind::End, index);
        }
    }
    tracks.clear();
    drain();
}

void AnimationState::setMix(const std::string& from, const std::string& to, double seconds)
{
    // Negative and non-finite mix times are stored as 0, which means no mix.
    mixes[{from, to}] = std::max(0.0, sanitized(seconds));
}

double AnimationState::getMix(const std::string& from, const std::string& to) const
{
    const auto found = mixes.find({from, to});
    // Pairs without an explicit mix fall back to `defaultMix`, cleaned the same way.
    return found != mixes.end() ? found->second : std::max(0.0, sanitized(defaultMix));
}

const TrackEntry* AnimationState::getCurrent(int trackIndex) const
{
    const auto found = tracks.find(trackIndex);
    if (found == tracks.end() || !found->second.current) {
        return nullptr;
    }
    // The pointer refers to the stored entry and is invalid once that track's current entry is
    // replaced or the track is erased.
    return &*found->second.current;
}

void AnimationState::update(double dt)
{
    // A negative or non-finite step advances nothing.
    dt = std::max(0.0, sanitized(dt));
    for (auto& [index, track] : tracks) {
        advanceTrack(index, track, dt);
    }
}

void AnimationState::apply(Skeleton& skeleton)
{
    for (auto& [index, track] : tracks) {
        if (!track.current || track.current->waiting) {
            continue;
        }
        const TrackEntry& entry = *track.current;
        double alpha = 1.0;
        if (track.mixingFrom) {
            track.mixingFrom->animation->apply(skeleton, animationTime(*track.mixingFrom), 1.0);
            // The old entry is posed fully first and the new one blends over it: a mix of 0.2 s at
            // 0.05 s gives alpha 0.25.
            alpha = entry.mixDuration > 0.0 ? std::min(1.0, entry.mixTime / entry.mixDuration) : 1.0;
        }
        entry.animation->apply(skeleton, animationTime(entry), alpha);
    }
    for (auto it = tracks.begin(); it != tracks.end();) {
        const Track& track = it->second;
        // A finished entry with nothing queued ends its track; a looping entry never sets
        // finished, so its track stays.
        if (!track.current || (track.current->finished && track.queue.empty())) {
            if (track.current) {
                notify(Notification::Kind::End, it->first);
            }
            it = tracks.erase(it);
        } else {
            ++it;
        }
    }
    // Delivers notices queued here and by earlier `update` calls.
    drain();
}

void AnimationState::clearListeners()
{
    startListener = nullptr;
    endListener = nullptr;
    completeListener = nullptr;
    eventListener = nullptr;
}

bool AnimationState::checkTrackIndex(int trackIndex, const std::string& name) const
{
    if (trackIndex >= 0) {
        return true;
    }
    spdlog::warn("The skeleton {} cannot play \"{}\" on track {}: tracks start at 0", data->getSourceName(), name,
                 trackIndex);
    return false;
}

TrackEntry AnimationState::makeEntry(const std::string& name, bool loop)
{
    TrackEntry entry;
    entry.name = name;
    entry.loop = loop;
    entry.animation = data->findAnimation(name);
    if (entry.animation == nullptr) {
        entry.animation = &emptyAnimation;
        // An empty skeleton's load failure was logged already.
        if (!data->isEmpty() && reportedMissing.insert(name).second) {
            spdlog::warn("The skeleton {} has no animation \"{}\"; it plays as an empty one", data->getSourceName(),
                         name);
        }
    }
    return entry;
}

void AnimationState::replaceCurrent(int trackIndex, Track& track, TrackEntry incoming)
{
    // Only one entry can be mixed from: an unfinished earlier mix is dropped when another entry
    // arrives.
    track.mixingFrom.reset();
    if (track.current && !track.current->waiting) {
        notify(Notification::Kind::End, trackIndex);
        // The mix time is looked up by the pair of names, old to new; with none, the old entry is
        // simply replaced.
        const double mix = getMix(track.current->name, incoming.name);
        if (mix > 0.0) {
            incoming.mixDuration = mix;
            incoming.mixTime = 0.0;
            track.mixingFrom = std::move(track.current);
        }
    }
    track.current = std::move(incoming);
    notify(Notification::Kind::Start, trackIndex);
}

void AnimationState::advanceTrack(int trackIndex, Track& track, double dt)
{
    // Each pass plays one entry; a queued entry that starts within the step
    // gets the rest of it in the next pass. Every pass but the last takes an
    // entry off the queue, so this ends.
    while (track.current) {
        TrackEntry& entry = *track.current;
        if (entry.waiting) {
            // A waiting entry counts its delay down: a delay of 0.5 and a step of 0.2 leave 0.3. A
            // step that covers the delay starts the entry and passes on what remains.
            if (dt + kTimeEpsilon < entry.delay) {
                entry.delay -= dt;
                return;
            }
            dt = std::max(0.0, dt - entry.delay);
            entry.delay = 0.0;
            entry.waiting = false;
            notify(Notification::Kind::Start, trackIndex);
        }
        if (track.mixingFrom) {
            track.mixingFrom->trackTime += dt;
            entry.mixTime += dt;
            // The mix ends once its time is reached, and `apply` then poses only the current
            // entry.
            if (entry.mixTime + kTimeEpsilon >= entry.mixDuration) {
                track.mixingFrom.reset();
            }
        }
        const double previous = entry.trackTime;
        entry.trackTime += dt;
        // A finished non-looping entry reports nothing more, though its track time keeps growing
        // until it is replaced.
        if (!entry.finished) {
            reportPassage(trackIndex, entry, previous);
        }
        if (track.queue.empty()) {
            return;
        }
        const TrackEntry& next = track.queue.front();
        const double startAt =
            next.delay > 0.0 ? next.delay : std::max(0.0, entry.animation->getDuration() + next.delay);
        if (entry.trackTime + kTimeEpsilon < startAt) {
            return;
        }
        // The overshoot goes to the next entry: track time 1.7 against a start of 1.5 gives it 0.2
        // in the next pass.
        dt = std::max(0.0, entry.trackTime - startAt);
        TrackEntry incoming = std::move(track.queue.front());
        track.queue.pop_front();
        incoming.delay = 0.0;
        replaceCurrent(trackIndex, track, std::move(incoming));
    }
}

void AnimationState::reportPassage(int trackIndex, TrackEntry& entry, double previous)
{
    const double duration = entry.animation->getDuration();
    // The first pass of an entry reports from before its start, so keys at 0 are not missed.
    const bool fromStart = !entry.reported;
    entry.reported = true;
    const double now = entry.trackTime;

    if (!entry.loop) {
        // `previous` plus epsilon excludes keys already reported at the end of the last step.
        reportEvents(trackIndex, entry, fromStart ? kBeforeStart : previous + kTimeEpsilon,
                     std::min(now, duration) + kTimeEpsilon);
        // Complete is raised once and `finished` is set, so later steps skip this entry.
        if (now + kTimeEpsilon >= duration) {
            entry.finished = true;
            notify(Notification::Kind::Complete, trackIndex);
        }
        return;
    }
    if (duration <= kTimeEpsilon) {
        // A loop of no length ends once every frame.
        reportEvents(trackIndex, entry, kBeforeStart, duration + kTimeEpsilon);
        notify(Notification::Kind::Complete, trackIndex);
        return;
    }
    // Duration 1, previous 0.8, now 2.3 gives loopsBefore 0 and loopsAfter 2. Keys in (0.8, 1] are
    // reported, Complete, one whole loop and Complete, then keys up to 0.3.
    const double loopsBefore = fromStart ? 0.0 : std::floor((previous + kTimeEpsilon) / duration);
    const double loopsAfter = std::floor((now + kTimeEpsilon) / duration);
    const double after = fromStart ? kBeforeStart : previous - loopsBefore * duration + kTimeEpsilon;
    const double upTo = std::max(0.0, now - loopsAfter * duration) + kTimeEpsilon;
    if (loopsAfter <= loopsBefore) {
        reportEvents(trackIndex, entry, after, upTo);
        return;
    }
    reportEvents(trackIndex, entry, after, duration + kTimeEpsilon);
    notify(Notification::Kind::Complete, trackIndex);
    // Caps the whole loops reported, so one very long step does not flood the listeners.
    const double whole = std::min(loopsAfter - loopsBefore - 1.0, static_cast<double>(kMaxLoopsReported));
    for (double i = 0; i < whole; i += 1.0) {
        reportEvents(trackIndex, entry, kBeforeStart, duration + kTimeEpsilon);
        notify(Notification::Kind::Complete, trackIndex);
    }
    reportEvents(trackIndex, entry, kBeforeStart, upTo);
}

void AnimationState::reportEvents(int trackIndex, const TrackEntry& entry, double after, double upTo)
{
    // `eventScratch` is reused across calls to avoid reallocating; it is cleared before each
    // collection.
    eventScratch.clear();
    entry.animation->collectEvents(after, upTo, eventScratch);
    for (auto& event : eventScratch) {
        notify(Notification::Kind::Event, trackIndex, std::move(event));
    }
}

double AnimationState::animationTime(const TrackEntry& entry)
{
    const double duration = entry.animation->getDuration();
    if (duration <= 0.0) {
        return 0.0;
    }
    if (!entry.loop) {
        // A non-looping entry holds its last pose after its end.
        return std::min(entry.trackTime, duration);
    }
    // Epsilon makes a time just short of a loop's end count as the next loop's start: duration 1
    // at 0.9999999 wraps to 0 (clamped) rather than nearly 1.
    const double loops = std::floor((entry.trackTime + kTimeEpsilon) / duration);
    return std::clamp(entry.trackTime - loops * duration, 0.0, duration);
}

void AnimationState::notify(Notification::Kind kind, int trackIndex, SkeletonEvent event)
{
    pending.push_back(Notification{kind, trackIndex, std::move(event)});
}

void AnimationState::drain()
{
    // Calls made from a listener only queue their notices; the outer loop delivers them in order.
    if (draining) {
        return;
    }
    draining = true;
    // Clears the flag on every exit, a listener throwing included, so later calls deliver again.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{draining};
    while (!pending.empty()) {
        const Notification note = std::move(pending.front());
        pending.pop_front();
        // A copy: the listener may replace itself while it runs.
        switch (note.kind) {
        case Notification::Kind::Start:
            if (auto listener = startListener) {
                listener(note.track);
            }
            break;
        case Notification::Kind::End:
            if (auto listener = endListener) {
                listener(note.track);
            }
            break;
        case Notification::Kind::Complete:
            if (auto listener = completeListener) {
                listener(note.track);
            }
            break;
        case Notification::Kind::Event:
            if (auto listener = eventListener) {
                listener(note.track, note.event);
            }
            break;
        }
    }
}

} // namespace quorvane
