#pragma once
// How a character takes a hit: on its own 35 it queues the damage animation
// of the life status; when that ends it reports 36, and 37 when the status
// was death. A stage the character lacks reports at once. Owned by its
// character. The queue entry holds the event and its context weakly (both
// hold the character, which owns the queue); an engine action keeps them
// until the stage has played, so a character left mid-battle is freed.
#include <any>
#include <memory>

#include "characters/events/BaseEventHandler.h"

namespace quorvane {

class HealthChangeEventHandler : public BaseEventHandler {
public:
    static constexpr const char* ClassName = "HealthChangeEventHandler";
    // How often the keeping action wakes; it does nothing but hold.
    static constexpr double KeepAliveSeconds = 1.0;

    HealthChangeEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    // The object is the queued stage made by applyOnEvent.
    void onAnimationComplete(const std::any& object);

private:
    struct QueuedStage;
};

} // namespace quorvane
