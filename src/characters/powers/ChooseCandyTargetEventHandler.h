#pragma once
// The ruveduz's target choice: every few countdown seconds (sooner while
// many correct candies are left) it picks a candy, correct six times in ten,
// and walks to it; a walk's end or a rebirth makes it wait again. With
// nothing suitable to pick it goes to a random cell other than its own.
// Owned by its character.
#include "characters/events/BasePeriodicActionEventHandler.h"
#include "platform/engine/Point.h"

namespace quorvane {

class ChooseCandyTargetEventHandler : public BasePeriodicActionEventHandler {
public:
    static constexpr const char* ClassName = "ChooseCandyTargetEventHandler";
    // A draw of 1..100 below this picks a correct candy.
    static constexpr int CorrectBelow = 61;
    static constexpr int MaxShortWait = 5;
    static constexpr int TabletLastRow = 5;
    static constexpr int PhoneLastRow = 3;
    static constexpr int LastColumn = 5;

    ChooseCandyTargetEventHandler();

    // b + 1 .. b + 3 ticks, b = min(5, ceil(total / remaining)).
    int getWaitTimeoutRhs(const std::shared_ptr<EventContext>& context) override;
    void onPerformPeriodicAction(const std::shared_ptr<Event>& event,
                                 const std::shared_ptr<EventContext>& context) override;
    Point findNextDestination(bool correct, const std::shared_ptr<Event>& event,
                              const std::shared_ptr<EventContext>& context);
    Point getRandomPosition(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);

private:
    // The character's cell, negatives raised to 0.
    Point ownCell(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) const;
};

} // namespace quorvane
