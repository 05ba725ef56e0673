#pragma once
// DarkFly's push: when the monster comes within a cell on its row (on
// either's mid-jump, or when DarkFly lands), the monster stops and is
// pushed away at once, with an impact flash and two thuds. Owned by its
// character.
#include <memory>

#include "characters/powers/BaseAttackEventHandler.h"

namespace quorvane {

class FlyPushEventHandler : public BaseAttackEventHandler {
public:
    static constexpr const char* ClassName = "FlyPushEventHandler";

    FlyPushEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) override;
    void applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
    void raiseOnPushedEventOnOpponent(const std::shared_ptr<Event>& copy, const std::shared_ptr<EventContext>& context,
                                      bool pushRight);
};

} // namespace quorvane
