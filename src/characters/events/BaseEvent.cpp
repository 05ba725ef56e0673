/*
 * Builds BaseEvent records. The full factory sets each field in turn. The follow-up form takes a
 * new type and payload and copies the target, callback target, selector and awaited type from the
 * parent.
 */
#include "characters/events/BaseEvent.h"

namespace quorvane {

std::shared_ptr<BaseEvent> BaseEvent::eventWithType(int type, EventPayload data, std::shared_ptr<Character> target,
                                                    CallbackTarget callbackTarget, CallbackSelector callbackSelector,
                                                    int callbackEventType)
{
    auto event = std::make_shared<BaseEvent>();
    event->setType(type);
    event->setData(std::move(data));
    event->setTarget(std::move(target));
    event->setCallbackTarget(std::move(callbackTarget));
    event->setCallbackSelector(std::move(callbackSelector));
    event->setCallbackOnEventType(callbackEventType);
    return event;
}

std::shared_ptr<BaseEvent> BaseEvent::eventWithType(int type, EventPayload data, const Event& parent)
{
    // The copied target is the parent's. raiseEventOnCharacter replaces it with setTarget right
    // after, so a follow-up can go to another character.
    return eventWithType(type, std::move(data), parent.target(), parent.callbackTarget(), parent.callbackSelector(),
                         parent.callbackOnEventType());
}

} // namespace quorvane
