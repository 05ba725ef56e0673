#pragma once
// Lets a ruveduz change the equation of the tile it ends a walk on (the
// screen decides what a missing tile means). Owned by its character.
#include "characters/events/BaseEventHandler.h"

namespace quorvane {

class ChangeEquationEventHandler : public BaseEventHandler {
public:
    static constexpr const char* ClassName = "ChangeEquationEventHandler";

    ChangeEquationEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
};

} // namespace quorvane
