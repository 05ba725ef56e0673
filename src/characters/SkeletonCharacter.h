#pragma once
// A character drawn by a skeleton node: it loads "<name>/<name>.json" and its
// atlas, keeps a registry of the animations it may play, plays the idle
// loops on tracks 0 .. n-1 and one-shots on the tracks above, runs a queue
// of damage animations with callbacks, relays timeline events to listeners,
// and sets skins and slot attachments. Every concrete character is one.
//
// The node's listeners hold the character weakly, so a node that outlives
// its character calls nothing. Removing the node with clean-up drops its
// actions, its listeners, the timeline listeners and the queue, so nothing
// they hold (events, contexts, powers) keeps the character alive.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "characters/BaseCharacter.h"
#include "characters/animation/AnimationCallbackData.h"
#include "characters/animation/AnimationDataCollection.h"
#include "platform/engine/Rect.h"

namespace quorvane {

class SkeletonNode;
struct SkeletonEvent;

class SkeletonCharacter : public BaseCharacter {
public:
    // Skeletons are drawn at half their files' size.
    static constexpr double LoadScale = 0.5;
    static constexpr const char* SkeletonPathFormat = "%@/%@.json";
    static constexpr const char* AtlasPathFormat = "%@/%@.atlas";

    SkeletonCharacter() = default;

    // --- registry and loading ---
    void addAnimation(const std::string& name, bool canAlwaysPlay, int animationType, int lifeStatus);
    // Loads the skeleton and starts the idle loops; once, after the name,
    // the animations and the powers are set. The argument is not used.
    virtual void onAfterInit(int unused = 0);
    // The skeleton and atlas names, in the bundle's skeleton folder.
    std::pair<std::string, std::string> getLookupPath() const;
    void setSkin(const std::string& name);
    virtual bool hasFeelings() const { return false; }
    // Slot name to attachment name for the character's current state.
    virtual std::map<std::string, std::string> getSlotVsAttachmentsForCurrentState() const { return {}; }
    void updateExpressions();
    void updateBoundingBox();
    const Rect& originalBoundingBox() const { return boundingBoxAtLoad; }
    void setOriginalBoundingBox(const Rect& box) { boundingBoxAtLoad = box; }
    const std::shared_ptr<SkeletonNode>& skeletonNode() const { return node; }
    void setSkeletonNode(std::shared_ptr<SkeletonNode> value) { node = std::move(value); }
    const AnimationDataCollection& animations() const { return registry; }

    // --- playing ---
    // Sets the animation on the track (replacing what plays there) and
    // remembers the track for the name.
    void startAnimation(const std::string& name, int track, bool loop);
    int playAnimation(const std::string& name, bool loop) override;
    void stopAnimation(const std::string& name) override;
    void stopOtherAnimationsAndStart(const std::string& name, bool loop) override;
    int setIdleAnimations(bool enabled) override;
    void startIdleAnimations() override { setIdleAnimations(true); }
    void stopIdleAnimations() override { setIdleAnimations(false); }
    void resetCharacter() override;
    void showSurprise() override;
    // The track that the next one-shot will take.
    int nextAvailableTrack() const { return nextTrack; }

    // --- damage queue ---
    void enqueueAnimationForEvent(int animationType, int lifeStatus, CallbackTarget target, CallbackSelector selector,
                                  std::any data) override;
    // Starts the head of the queue on a track of its own; false when empty.
    bool playEnqueuedAnimation();
    void continueWithAnimationQueue();
    void onAnimationCompletedOnTrack(int track);
    std::size_t queuedAnimationCount() const { return queue.size(); }

    // --- timeline events ---
    void addEventListener(AnimationEventCallbackData listener) override;
    // Removes the first listener of that very target.
    void removeEventListenerForTarget(const CallbackTarget& target) override;
    void onEventRaisedOnTrack(int track, const SkeletonEvent& event);

    // --- sizing and node ---
    // Scales the node so the character is getSizeByContext() tall. The
    // height divided by is the skeleton's at scale 1, so calling it again
    // keeps the scale.
    void adjustScaleFor(int characterContext) override;
    std::shared_ptr<Node> getRootNode() const override;
    using BaseCharacter::getRootNode;
    // The box of the shown parts: the skeleton node itself has no size.
    Rect getFigureBoundingBox() override;
    void addToParent(Node& parent, int z) override;
    void resetRootNode() override;
    void removeFromParentAndCleanup() override;

private:
    std::string formatPath(const char* format) const;
    void installNodeListeners();
    void dropListenersAndQueue();
    // Whether the loaded skeleton holds the animation (logs a missing one
    // once).
    bool skeletonHasAnimation(const std::string& name);
    // Calls the head's callback, removes it and goes on unless it was death.
    void finishHead();

    std::shared_ptr<SkeletonNode> node;
    AnimationDataCollection registry;
    std::vector<AnimationEventCallbackData> eventListeners;
    std::deque<std::shared_ptr<AnimationCallbackData>> queue;
    std::map<std::string, int> trackOfName;
    std::set<std::string> missingAnimationsLogged;
    int nextTrack = 0;
    int idleAnimationCount = 0;
    bool idlePaused = false;
    Rect boundingBoxAtLoad;
};

} // namespace quorvane
