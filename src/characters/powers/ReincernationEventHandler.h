#pragma once
// The rebirth after a wrong candy: the character dies (5 first, while it is
// still alive), its walk stops (11), it becomes a victim, blinks, vanishes,
// and 1.5 s later stands again where it was last placed; at 2.0 s it
// blinks back in, 6 is raised and it is no longer a victim. Owned by its
// character.
#include <memory>

#include "characters/events/BaseEventHandler.h"

namespace quorvane {

class ReincernationEventHandler : public BaseEventHandler {
public:
    static constexpr const char* ClassName = "ReincernationEventHandler";
    static constexpr double BlinkSeconds = 0.5;
    static constexpr int Blinks = 3;
    static constexpr double HiddenSeconds = 1.0;

    ReincernationEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void raiseBeforeReincarnateEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
    // Back at its origin, visible and alive.
    void onReincarnate(const std::shared_ptr<Character>& character);
    void raiseAfterReincarnateEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
};

} // namespace quorvane
