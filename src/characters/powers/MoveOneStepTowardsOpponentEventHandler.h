#pragma once
// A ticking walker that closes in on its opponent: rows first, then columns;
// on the opponent's own cell (or without one) it steps at random.
#include "characters/powers/MoveOneStepRandomlyEventHandler.h"

namespace quorvane {

class MoveOneStepTowardsOpponentEventHandler : public MoveOneStepRandomlyEventHandler {
public:
    static constexpr const char* ClassName = "MoveOneStepTowardsOpponentEventHandler";

    Point chooseNextPosition(const std::shared_ptr<Event>& event,
                             const std::shared_ptr<EventContext>& context) override;
};

} // namespace quorvane
