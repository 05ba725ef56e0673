/*
 * Keeps a character's powers in a vector, narrows them to the powers that accept an event, and
 * hands an event to every power in list order, either as its own character's event or as the
 * opponent's. Null powers are dropped on add, so the loops can call through each pointer.
 */
#include "characters/events/EventHandlerCollection.h"

#include "characters/events/Event.h"

namespace quorvane {

void EventHandlerCollection::addObject(std::shared_ptr<EventHandler> power)
{
    if (power) {
        powers.push_back(std::move(power));
    }
}

EventHandlerCollection EventHandlerCollection::filterAllByEvent(const Event& event) const
{
    EventHandlerCollection accepting;
    for (const auto& power : powers) {
        if (power->canApplyForEvent(event)) {
            accepting.addObject(power);
        }
    }
    return accepting;
}

void EventHandlerCollection::applyOnEvent(const std::shared_ptr<Event>& event,
                                          const std::shared_ptr<EventContext>& context) const
{
    // A copy: a reaction may add powers to the character owning this list.
    const auto current = powers;
    // Looping over the member itself would break when a reaction adds a power, because push_back
    // may reallocate and leave the loop's iterators dangling. Powers added during the loop react
    // from the next event on.
    for (const auto& power : current) {
        power->applyOnEvent(event, context);
    }
}

void EventHandlerCollection::applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                                const std::shared_ptr<EventContext>& context) const
{
    // This loop also runs over a copy, for the same reason as applyOnEvent.
    const auto current = powers;
    for (const auto& power : current) {
        power->applyOnEventRaisedByOtherCharacter(event, context);
    }
}

} // namespace quorvane
