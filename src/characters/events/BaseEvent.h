#pragma once
// The plain record behind every character event. It owns its target and its
// callback target, so an event kept by a pending engine action keeps both
// alive until the action has run. Created by callers and by the raise
// operations of powers.
#include <memory>

#include "characters/events/Event.h"
#include "platform/foundation/LiveCounter.h"

namespace quorvane {

class BaseEvent : public Event {
public:
    static std::shared_ptr<BaseEvent> eventWithType(int type, EventPayload data, std::shared_ptr<Character> target,
                                                    CallbackTarget callbackTarget, CallbackSelector callbackSelector,
                                                    int callbackEventType);
    // A follow-up of `parent`: the given type and data, the parent's target
    // and callback.
    static std::shared_ptr<BaseEvent> eventWithType(int type, EventPayload data, const Event& parent);

    int type() const override { return eventType; }
    void setType(int value) override { eventType = value; }
    const EventPayload& data() const override { return payload; }
    void setData(EventPayload value) override { payload = std::move(value); }
    std::shared_ptr<Character> target() const override { return targetCharacter; }
    void setTarget(std::shared_ptr<Character> value) override { targetCharacter = std::move(value); }
    CallbackTarget callbackTarget() const override { return callbackObject; }
    void setCallbackTarget(CallbackTarget value) override { callbackObject = std::move(value); }
    const CallbackSelector& callbackSelector() const override { return selector; }
    void setCallbackSelector(CallbackSelector value) override { selector = std::move(value); }
    int callbackOnEventType() const override { return callbackType; }
    void setCallbackOnEventType(int value) override { callbackType = value; }

private:
    int eventType = 0;
    EventPayload payload;
    std::shared_ptr<Character> targetCharacter;
    CallbackTarget callbackObject;
    CallbackSelector selector;
    int callbackType = 0;
    LiveCounter<Event> liveCounter;
};

} // namespace quorvane
