/*
 * Holds the shared plumbing of every power: matching event types against the accepted list, empty
 * reactions for subclasses to override, and the raise path. raiseEvent and
 * raiseEventOnOtherCharacter only pick a target and payload, then pass to raiseEventOnCharacter.
 * That method builds the follow-up, dispatches it to the character and afterwards fires the
 * inherited callback when the follow-up's type is the awaited one.
 */
#include "characters/events/BaseEventHandler.h"

#include <algorithm>

#include "characters/Character.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/EventCallbackArguments.h"
#include "characters/events/EventContext.h"
#include "platform/engine/Director.h"

namespace quorvane {

// The view size is read once, at construction; later window changes reach the power only through
// setSzWin.
BaseEventHandler::BaseEventHandler() : viewSize(Director::getSharedInstance().getWinSize())
{}

bool BaseEventHandler::canApplyForEvent(const Event& event) const
{
    // A linear scan of the accepted types, so a type added twice still just matches.
    return std::find(accepted.begin(), accepted.end(), event.type()) != accepted.end();
}

void BaseEventHandler::applyOnEvent(const std::shared_ptr<Event>&, const std::shared_ptr<EventContext>&)
{}

void BaseEventHandler::applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>&,
                                                          const std::shared_ptr<EventContext>&)
{}

void BaseEventHandler::raiseEvent(int type, const std::shared_ptr<Event>& parent,
                                  const std::shared_ptr<EventContext>& context)
{
    // Without a parent there is no callback to inherit, so nothing is raised.
    if (parent) {
        raiseEventOnCharacter(type, parent, context, parent->data(), parent->target());
    }
}

void BaseEventHandler::raiseEventOnOtherCharacter(int type, const std::shared_ptr<Event>& parent,
                                                  const std::shared_ptr<EventContext>& context, EventPayload data)
{
    if (parent && context) {
        // With no opponent in the context this passes null, and the raise then does nothing.
        raiseEventOnCharacter(type, parent, context, std::move(data), context->getOtherCharacter(parent->target()));
    }
}

void BaseEventHandler::raiseEventOnCharacter(int type, const std::shared_ptr<Event>& parent,
                                             const std::shared_ptr<EventContext>& context, EventPayload data,
                                             const std::shared_ptr<Character>& character)
{
    if (!parent || !character) {
        return;
    }
    std::shared_ptr<Event> followUp = BaseEvent::eventWithType(type, std::move(data), *parent);
    followUp->setTarget(character);
    character->performActionsOnEvent(followUp, context);
    // This is checked after the dispatch, so the callback fires after every nested raise. It reads
    // the follow-up's fields as they stand then.
    if (followUp->callbackTarget() && followUp->callbackOnEventType() == followUp->type()) {
        performCallback(followUp->callbackTarget(), followUp->callbackSelector(),
                        EventCallbackArguments{followUp, context});
    }
}

bool BaseEventHandler::isContextComplete(const std::shared_ptr<EventContext>& context)
{
    // Either character is enough; only the land and the scene are both required.
    return context && context->land() && context->scene() && (context->goodCharacter() || context->badCharacter());
}

} // namespace quorvane
