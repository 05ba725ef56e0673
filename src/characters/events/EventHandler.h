#pragma once
// A power: what a character does when an event of a type it accepts reaches
// it, on itself or on its opponent. A character owns its powers (in an
// EventHandlerCollection) and creates each from its class name through
// PowerFactory. BaseEventHandler is the base of every power.
#include <memory>
#include <vector>

namespace quorvane {

class Event;
class EventContext;

class EventHandler {
public:
    virtual ~EventHandler() = default;

    virtual bool canApplyForEvent(const Event& event) const = 0;
    // The reaction to an event dispatched to the power's own character.
    virtual void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) = 0;
    // The reaction to an event dispatched to the other character.
    virtual void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                    const std::shared_ptr<EventContext>& context) = 0;
    virtual const std::vector<int>& applicableEvents() const = 0;
    virtual void setApplicableEvents(std::vector<int> value) = 0;
};

} // namespace quorvane
