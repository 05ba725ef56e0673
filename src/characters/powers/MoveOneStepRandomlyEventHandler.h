#pragma once
// A ticking walker: every few seconds of the round clock (every
// `ruveduzMoveEvery` + 1 countdown events) its character takes one step to a
// neighbouring cell, never straight back to the one it just left. A step
// off the grid is refused (13) and the character stays that tick. Owned by
// its character; keeps its counter and previous cell for its whole life.
#include "characters/powers/MoveEventHandler.h"

namespace quorvane {

class MoveOneStepRandomlyEventHandler : public MoveEventHandler {
public:
    static constexpr const char* ClassName = "MoveOneStepRandomlyEventHandler";

    // Reads the configured step rhythm once.
    MoveOneStepRandomlyEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    // Counts a tick; true (and the count restarts) when it is time to step.
    bool canMoveNow();
    // The cell of the next step.
    virtual Point chooseNextPosition(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);

    const Point& previousPosition() const { return previous; }
    int moveEvery() const { return every; }

protected:
    // A neighbour of `current` (up, left, down, right at random) other than
    // the previous cell, which becomes `current`.
    Point chooseRandomNeighbour(const Point& current);

private:
    int ticksSinceLastMove = 0;
    int every = 0;
    Point previous;
};

} // namespace quorvane
