#pragma once
// The monster's side of a root throw (29 raised on the thrower): the thrower
// stops after its step, and the monster is a victim from the throw until
// its push reaction recovers it. Owned by its character.
#include <memory>

#include "characters/powers/MoveEventHandler.h"

namespace quorvane {

class ThrowBranchesByOpponentEventHandler : public MoveEventHandler {
public:
    static constexpr const char* ClassName = "ThrowBranchesByOpponentEventHandler";

    ThrowBranchesByOpponentEventHandler();

    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) override;
};

} // namespace quorvane
