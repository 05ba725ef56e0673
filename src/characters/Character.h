#pragma once
// Every monster, villain and prop: a drawable root node, an ordered list of
// powers reacting to events, life flags and display sizing. BaseCharacter
// implements what all share and SkeletonCharacter draws them; scenes,
// strategies, pending events and actions hold characters in shared pointers.
#include <any>
#include <memory>
#include <string>

#include "characters/LifeCycle.h"
#include "characters/Speech.h"
#include "characters/animation/AnimationEventCallbackData.h"
#include "characters/events/CallbackSelector.h"
#include "characters/events/EventHandlerCollection.h"
#include "characters/powers/CollectCandy.h"
#include "characters/powers/Move.h"

namespace quorvane {

class Action;
class Event;
class EventContext;
class Node;

class Character : public Speech, public Move, public LifeCycle, public CollectCandy {
public:
    // Concrete characters set themselves up here.
    virtual void initCharacter() = 0;
    virtual void setOpacity(double opacity) = 0;
    virtual double getOpacity() const = 0;
    virtual void setVisible(bool visible) = 0;

    // --- events ---
    // Dispatches an event to this character: its opponent reacts first, then
    // its own powers accepting the type, in the order they were added.
    virtual void performActionsOnEvent(const std::shared_ptr<Event>& event,
                                       const std::shared_ptr<EventContext>& context) = 0;
    // Lets this character's powers react to an event dispatched to the other one.
    virtual void performActionsOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                             const std::shared_ptr<EventContext>& context) = 0;
    // Hands the event to the other character of the event's target.
    virtual void notifyOtherCharacterOnEvent(const std::shared_ptr<Event>& event,
                                             const std::shared_ptr<EventContext>& context) = 0;

    virtual std::shared_ptr<Action> runAction(std::shared_ptr<Action> action) = 0;
    virtual void addEventListener(AnimationEventCallbackData listener) = 0;
    virtual void removeEventListenerForTarget(const CallbackTarget& target) = 0;

    // --- animations ---
    virtual void startIdleAnimations() = 0;
    virtual void stopIdleAnimations() = 0;
    // Answers the number of idle animations.
    virtual int setIdleAnimations(bool enabled) = 0;
    // Answers the next free track.
    virtual int playAnimation(const std::string& name, bool loop) = 0;
    virtual void stopAnimation(const std::string& name) = 0;
    virtual void stopOtherAnimationsAndStart(const std::string& name, bool loop) = 0;
    // Queues the animation of the kind and exact life status; calls back at
    // once when the character has none.
    virtual void enqueueAnimationForEvent(int animationType, int lifeStatus, CallbackTarget target,
                                          CallbackSelector selector, std::any data) = 0;
    virtual void showSurprise() = 0;
    virtual void resetCharacter() = 0;
    virtual void applySecondarySkin() = 0;

    // --- node and powers ---
    // Hides the character and removes its root node with clean-up.
    virtual void onBeforeExit() = 0;
    // Creates one power of the class (by its registered name) and appends it.
    virtual void addPower(const std::string& powerClass) = 0;
    virtual void addToParent(Node& parent, int z) = 0;
    virtual EventHandlerCollection& powers() = 0;
    virtual void setPowers(EventHandlerCollection value) = 0;
    virtual bool isEventPropogationEnabled() const = 0;
    virtual void setIsEventPropogationEnabled(bool enabled) = 0;
};

} // namespace quorvane
