#pragma once
// The walking power: takes its character to a destination cell one step at
// a time (the monster after a tap, a ruveduz to its target, story figures),
// going on after each landing until it stands on the destination (10).
// Stops at once (11) or after the step in flight (12); a victim's walk
// pauses until the next MoveTo. Owned by its character.
#include "characters/powers/MoveEventHandler.h"

namespace quorvane {

class MoveTowardsTargetEventHandler : public MoveEventHandler {
public:
    static constexpr const char* ClassName = "MoveTowardsTargetEventHandler";
    // Ahead in the row, this many cells or fewer, the opponent is walked round.
    static constexpr int AvoidCells = 3;

    MoveTowardsTargetEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    // The base raise, then, after a landing (9), the next step.
    void raiseEvent(int type, const std::shared_ptr<Event>& parent,
                    const std::shared_ptr<EventContext>& context) override;
    void moveTowardsDestination(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
    // The cell of the next step from `current` towards the destination.
    Point chooseIntermediateStep(const Point& current, const std::shared_ptr<Event>& event,
                                 const std::shared_ptr<EventContext>& context);

    const Point& destination() const { return target; }
    void setDestination(const Point& value) { target = value; }
    const Point& intermediateStep() const { return step; }
    void setIntermediateStep(const Point& value) { step = value; }

private:
    Point target;
    Point step;
};

} // namespace quorvane
