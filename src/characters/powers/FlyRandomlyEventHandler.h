#pragma once
// DarkFly's flight: every few countdown ticks (and on the story's code 3)
// it flies straight to a random cell, never the one it left last, its own,
// or one the story asks it to avoid. Owned by its character.
#include <memory>
#include <vector>

#include "characters/powers/MoveEventHandler.h"

namespace quorvane {

class FlyRandomlyEventHandler : public MoveEventHandler {
public:
    static constexpr const char* ClassName = "FlyRandomlyEventHandler";
    static constexpr const char* AvoidKey = "avoid";
    // Cells are drawn on a six by six grid, whatever the board's size.
    static constexpr int LastDrawnCell = 5;
    // Points a second.
    static constexpr double FlightSpeed = 1000.0;

    FlyRandomlyEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    // Counts a tick; true (and the count restarts) when it is time to fly.
    bool canMoveNow();
    static std::vector<Point> getPositionsToAvoid(const Event& event);
    static bool isPositionOneOf(const std::vector<Point>& positions, const Point& cell);
    const Point& previousPosition() const { return previous; }

protected:
    std::shared_ptr<Action> jumpTarget(Character& character, const Point& destination,
                                       const std::shared_ptr<Event>& event,
                                       const std::shared_ptr<EventContext>& context, std::uint64_t step) override;

private:
    int timeFromLastMove = 0;
    int moveEvery = 0;
    Point previous;
};

} // namespace quorvane
