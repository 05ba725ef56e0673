#pragma once
// One character event: a type code, a payload, the character it is aimed at
// and an optional callback (a target, its operation and the follow-up type
// that fires it). BaseEvent is the one implementation; callers and powers
// hold events in shared pointers for as long as a dispatch, an engine action
// or a callback refers to them.
#include <memory>

#include "characters/events/CallbackSelector.h"
#include "characters/events/EventPayload.h"

namespace quorvane {

class Character;

class Event {
public:
    virtual ~Event() = default;

    virtual int type() const = 0;
    virtual void setType(int value) = 0;
    virtual const EventPayload& data() const = 0;
    virtual void setData(EventPayload value) = 0;
    virtual std::shared_ptr<Character> target() const = 0;
    virtual void setTarget(std::shared_ptr<Character> value) = 0;
    virtual CallbackTarget callbackTarget() const = 0;
    virtual void setCallbackTarget(CallbackTarget value) = 0;
    virtual const CallbackSelector& callbackSelector() const = 0;
    virtual void setCallbackSelector(CallbackSelector value) = 0;
    virtual int callbackOnEventType() const = 0;
    virtual void setCallbackOnEventType(int value) = 0;
};

} // namespace quorvane
