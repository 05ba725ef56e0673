#include "characters/SkeletonCharacter.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonEvent.h"
#include "platform/skeleton/SkeletonNode.h"

namespace quorvane {

void SkeletonCharacter::addAnimation(const std::string& name, bool canAlwaysPlay, int animationType, int lifeStatus)
{
    registry.addObject(std::make_shared<AnimationData>(name, canAlwaysPlay, animationType, lifeStatus));
}

void SkeletonCharacter::onAfterInit(int)
{
    eventListeners.clear();
    queue.clear();
    trackOfName.clear();
    const auto [skeletonFile, atlasFile] = getLookupPath();
    node = SkeletonNode::create(skeletonFile, atlasFile, LoadScale);
    node->updateWorldTransform();
    idleAnimationCount = setIdleAnimations(true);
    nextTrack = idleAnimationCount;
    installNodeListeners();
    updateExpressions();
    boundingBoxAtLoad = node->boundingBox();
}

void SkeletonCharacter::installNodeListeners()
{
    if (!node) {
        return;
    }
    const std::weak_ptr<SkeletonCharacter> weak = std::dynamic_pointer_cast<SkeletonCharacter>(weak_from_this().lock());
    node->setCompleteListener([weak](int track) {
        if (auto self = weak.lock()) {
            self->onAnimationCompletedOnTrack(track);
        }
    });
    node->setEventListener([weak](int track, const SkeletonEvent& event) {
        if (auto self = weak.lock()) {
            self->onEventRaisedOnTrack(track, event);
        }
    });
}

std::string SkeletonCharacter::formatPath(const char* format) const
{
    std::string path = format;
    for (std::size_t at = path.find("%@"); at != std::string::npos; at = path.find("%@", at + getName().size())) {
        path.replace(at, 2, getName());
    }
    return path;
}

std::pair<std::string, std::string> SkeletonCharacter::getLookupPath() const
{
    return {formatPath(SkeletonPathFormat), formatPath(AtlasPathFormat)};
}

void SkeletonCharacter::setSkin(const std::string& name)
{
    if (node) {
        node->setSkin(name);
    }
}

void SkeletonCharacter::updateExpressions()
{
    if (!hasFeelings() || !node) {
        return;
    }
    for (const auto& [slot, attachment] : getSlotVsAttachmentsForCurrentState()) {
        node->setAttachment(slot, attachment);
    }
}

void SkeletonCharacter::updateBoundingBox()
{
    if (node) {
        boundingBoxAtLoad = node->boundingBox();
    }
}

// --- playing ---

void SkeletonCharacter::startAnimation(const std::string& name, int track, bool loop)
{
    trackOfName[name] = track;
    if (node) {
        node->setAnimation(track, name, loop);
    }
}

int SkeletonCharacter::playAnimation(const std::string& name, bool loop)
{
    // Taken before starting: a listener run by the start may take the next one.
    const int track = nextTrack++;
    startAnimation(name, track, loop);
    return track + 1;
}

void SkeletonCharacter::stopAnimation(const std::string& name)
{
    const auto found = trackOfName.find(name);
    const int track = found == trackOfName.end() ? 0 : found->second;
    if (found != trackOfName.end()) {
        trackOfName.erase(found);
    }
    if (node) {
        node->clearTrack(track);
    }
}

void SkeletonCharacter::stopOtherAnimationsAndStart(const std::string& name, bool loop)
{
    setIdleAnimations(false);
    startAnimation(name, 0, loop);
}

int SkeletonCharacter::setIdleAnimations(bool enabled)
{
    const AnimationDataCollection::List* idles = registry.getAllFor(AnimationTypeIdle);
    if (idles == nullptr) {
        return 0;
    }
    const AnimationDataCollection::List current = *idles;
    for (std::size_t i = 0; i < current.size(); ++i) {
        const AnimationData& idle = *current[i];
        if (enabled || idle.canPlayAlways()) {
            startAnimation(idle.name(), static_cast<int>(i), true);
        } else {
            stopAnimation(idle.name());
        }
    }
    return static_cast<int>(current.size());
}

void SkeletonCharacter::resetCharacter()
{
    if (node) {
        node->setToSetupPose();
    }
    setIdleAnimations(true);
}

void SkeletonCharacter::showSurprise()
{
    const auto surprise = registry.getBy(AnimationTypeSurprise, LifeStatusAny);
    if (!surprise) {
        return;
    }
    setIdleAnimations(false);
    int track = 0;
    if (const auto blink = registry.getBlinkAnimation()) {
        const auto found = trackOfName.find(blink->name());
        if (found != trackOfName.end()) {
            track = found->second;
        }
    }
    startAnimation(surprise->name(), track, false);
    idlePaused = true;
    // The first idle loop is stopped now, so a head that waited for its end
    // would wait for ever, and everything queued behind it with it.
    playEnqueuedAnimation();
}

// --- damage queue ---

void SkeletonCharacter::enqueueAnimationForEvent(int animationType, int lifeStatus, CallbackTarget target,
                                                 CallbackSelector selector, std::any data)
{
    const auto animation = registry.getBy(animationType, lifeStatus);
    if (!animation || !skeletonHasAnimation(animation->name())) {
        performCallback(target, selector, data);
        return;
    }
    auto entry = std::make_shared<AnimationCallbackData>();
    entry->animationData = animation;
    entry->callbackTarget = std::move(target);
    entry->callbackSelector = std::move(selector);
    entry->data = std::move(data);
    queue.push_back(std::move(entry));
    // Without idle loops, or once a surprise has stopped them, no end of the
    // first loop will come to start the queue: its head starts now unless it
    // already plays (an entry playing is never restarted). Otherwise the
    // queue starts when the first idle loop ends, so damage begins in step
    // with it.
    if (idleAnimationCount == 0 || idlePaused) {
        playEnqueuedAnimation();
    }
}

bool SkeletonCharacter::skeletonHasAnimation(const std::string& name)
{
    // No node (not loaded yet, or a test double) plays nothing anyway; the
    // queue keeps its order then.
    if (!node || node->getSkeleton().getData().findAnimation(name) != nullptr) {
        return true;
    }
    // A stage the art lacks is skipped: its callback runs at once, so the
    // health chain goes on. Said once per character and name.
    if (missingAnimationsLogged.insert(name).second) {
        spdlog::warn("{} has no animation \"{}\"; its stage is skipped", getName(), name);
    }
    return false;
}

bool SkeletonCharacter::playEnqueuedAnimation()
{
    if (queue.empty()) {
        return false;
    }
    const auto head = queue.front();
    if (head->track) {
        return true;
    }
    setIdleAnimations(false);
    // The entry keeps its track, and no later one-shot is given it.
    head->track = nextTrack++;
    startAnimation(head->animationData->name(), *head->track, false);
    return true;
}

void SkeletonCharacter::continueWithAnimationQueue()
{
    if (!playEnqueuedAnimation()) {
        setIdleAnimations(true);
    }
}

void SkeletonCharacter::onAnimationCompletedOnTrack(int track)
{
    if (!queue.empty() && queue.front()->track == track) {
        finishHead();
    } else if (track == 0 && !queue.empty() && !queue.front()->track) {
        playEnqueuedAnimation();
    }
}

void SkeletonCharacter::finishHead()
{
    const auto head = queue.front();
    const int lifeStatus = head->animationData->lifeStatus();
    // Called while the head is still queued: an animation queued by the
    // callback goes behind those already waiting.
    performCallback(head->callbackTarget, head->callbackSelector, head->data);
    const auto found = std::find(queue.begin(), queue.end(), head);
    if (found != queue.end()) {
        queue.erase(found);
    }
    // After death the character keeps its pose; the rest of the queue waits.
    if (lifeStatus != LifeStatusDead) {
        continueWithAnimationQueue();
    }
}

// --- timeline events ---

void SkeletonCharacter::addEventListener(AnimationEventCallbackData listener)
{
    eventListeners.push_back(std::move(listener));
}

void SkeletonCharacter::removeEventListenerForTarget(const CallbackTarget& target)
{
    const auto found = std::find_if(eventListeners.begin(), eventListeners.end(), [&target](const auto& listener) {
        return isSameTarget(listener.callbackTarget, target);
    });
    if (found != eventListeners.end()) {
        eventListeners.erase(found);
    }
}

void SkeletonCharacter::onEventRaisedOnTrack(int, const SkeletonEvent& event)
{
    // A copy: callbacks may add or remove listeners.
    const auto listeners = eventListeners;
    for (const auto& listener : listeners) {
        if (listener.eventType == event.intValue) {
            performCallback(listener.callbackTarget, listener.callbackSelector, listener.callbackData);
        }
    }
}

// --- sizing and node ---

void SkeletonCharacter::adjustScaleFor(int characterContext)
{
    BaseCharacter::adjustScaleFor(characterContext);
    if (!node) {
        return;
    }
    const double nodeScale = std::abs(node->getScaleY());
    const double height = nodeScale > 0.0 ? node->boundingBox().size.height / nodeScale : 0.0;
    if (height <= 0.0) {
        return;
    }
    const double scale = getSizeByContext(characterContext) / height;
    setOriginalScale(static_cast<float>(scale));
    node->setScale(scale);
}

std::shared_ptr<Node> SkeletonCharacter::getRootNode() const
{
    return node;
}

Rect SkeletonCharacter::getFigureBoundingBox()
{
    return node ? node->boundingBox() : Rect{};
}

void SkeletonCharacter::addToParent(Node& parent, int z)
{
    // Listeners are dropped when the node leaves a scene; a node added again
    // gets them back.
    installNodeListeners();
    BaseCharacter::addToParent(parent, z);
}

void SkeletonCharacter::resetRootNode()
{
    node.reset();
}

void SkeletonCharacter::removeFromParentAndCleanup()
{
    BaseCharacter::removeFromParentAndCleanup();
    dropListenersAndQueue();
}

void SkeletonCharacter::dropListenersAndQueue()
{
    if (node) {
        node->setCompleteListener(nullptr);
        node->setEventListener(nullptr);
    }
    eventListeners.clear();
    queue.clear();
}

} // namespace quorvane
