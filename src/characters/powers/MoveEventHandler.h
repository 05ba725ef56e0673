#pragma once
// The base of every power that moves its character a cell: one step is a
// half-second hop to the cell, raising 7 when it starts, 8 0.42 s in (still
// in the air) and 9 when it lands, each carrying the step's event. A request
// while a step is in flight is dropped. Owned by its character.
//
// Stopping a step (releaseCurrentJump) detaches its action: the node stays
// where it is, but the 8 and 9 still pending in it arrive at their times.
// Each step is numbered, so the trailing release and the clearing of
// isMoving of a stopped step never touch a newer one.
#include <cstdint>
#include <memory>
#include <vector>

#include "characters/events/BaseEventHandler.h"
#include "platform/engine/Point.h"

namespace quorvane {

class Action;
class FiniteTimeAction;

class MoveEventHandler : public BaseEventHandler {
public:
    static constexpr double MidJumpSeconds = 0.42;
    static constexpr double JumpSeconds = 0.5;
    // Hop height in 768ths of the view height.
    static constexpr double JumpHeight768 = 50.0;
    static constexpr double ReferenceHeight = 768.0;
    static constexpr const char* StepSound = "Assets/audio/sounds/smudge.mp3";

    // The character's cell (negative coordinates raised to 0).
    Point getGridPosition(const std::shared_ptr<Character>& character,
                          const std::shared_ptr<EventContext>& context) const;
    // One step to the event's cell, or the event saying why there is none:
    // 13 off the grid, 10 on its own cell or when it cannot move.
    void move(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
    // Starts the hop to the cell.
    void actualMove(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context,
                    const Point& newGridPosition);
    // Stops the step in flight, if any, and forgets it.
    void releaseCurrentJump();
    bool isMoving() const { return moving; }
    void setIsMoving(bool value) { moving = value; }

protected:
    // Raises the step event; a landing (9) first clears isMoving when it is
    // the current step's.
    void raiseAfterMoveEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context,
                             int type, std::uint64_t step);

    // The step itself: a hop to the point; flying powers replace it. It
    // must end with closingActions.
    virtual std::shared_ptr<Action> jumpTarget(Character& character, const Point& destination,
                                               const std::shared_ptr<Event>& event,
                                               const std::shared_ptr<EventContext>& context, std::uint64_t step);
    // The end of every step: the step is released and 9 raised.
    std::vector<std::shared_ptr<FiniteTimeAction>> closingActions(const std::shared_ptr<Event>& event,
                                                                  const std::shared_ptr<EventContext>& context,
                                                                  std::uint64_t step);

private:
    // Weak: the engine owns running actions, and a jump holds its event,
    // which holds the character owning this power.
    std::weak_ptr<Action> currentJump;
    std::uint64_t currentStep = 0;
    bool moving = false;
};

} // namespace quorvane
