#pragma once
// One war-hammer throw (18) in story battles: the data is the life status,
// or [status, landing point, flight seconds]; the hit lands a second after
// the start. Without data the throw is fatal, so the battle ends. Owned by
// its character.
#include <memory>

#include "characters/powers/ThrowWarHammerEventHandler.h"

namespace quorvane {

class ThrowSingleWarHammerEventHandler : public ThrowWarHammerEventHandler {
public:
    static constexpr const char* ClassName = "ThrowSingleWarHammerEventHandler";
    static constexpr double HitAfterSeconds = 1.0;

    ThrowSingleWarHammerEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
};

} // namespace quorvane
