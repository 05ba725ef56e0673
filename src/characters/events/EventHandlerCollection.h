#pragma once
// A character's powers in the order they were added, which is the order in
// which they react. A power may appear more than once. Filtering answers a
// new collection, so a dispatch keeps its list while powers are added.
#include <cstddef>
#include <memory>
#include <vector>

#include "characters/events/EventHandler.h"

namespace quorvane {

class Event;
class EventContext;

class EventHandlerCollection {
public:
    void addObject(std::shared_ptr<EventHandler> power);
    std::size_t count() const { return powers.size(); }
    const std::vector<std::shared_ptr<EventHandler>>& getAll() const { return powers; }

    // Every power accepting the event's type, in order.
    EventHandlerCollection filterAllByEvent(const Event& event) const;
    // The first power of class T (or derived from it), or nullptr.
    template <class T>
    std::shared_ptr<T> filterUniqueByType() const
    {
        for (const auto& power : powers) {
            if (auto found = std::dynamic_pointer_cast<T>(power)) {
                return found;
            }
        }
        return nullptr;
    }

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) const;
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) const;

private:
    std::vector<std::shared_ptr<EventHandler>> powers;
};

} // namespace quorvane
