#pragma once
// How a character takes a hit: on its own 35 it queues the damage animation
// of the life status; when that ends it reports 36, and 37 when the status
// was death. A stage the character lacks reports at once. Owned by its
// character.
#include <any>
#include <memory>

#include "characters/BaseEventHandler.h"

namespace quorvane {

class HealthChangeEventHandler : public BaseEventHandler {
public:
    static constexpr const char* ClassName = "HealthChangeEventHandler";

    HealthChangeEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    // The object is a std::pair of the 35 event and its context.
    void onAnimationComplete(const std::any& object);
};

} // namespace quorvane
