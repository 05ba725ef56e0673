#pragma once
// The dark magician's visits: after a wait of 8 to 12 countdown ticks it
// swoops in from a corner away from the monster, casts its spell (40, on
// which the ruveduz is swapped) and, on 39, retreats to where it came from;
// 4.5 s later the next wait may start. Ticks while it acts start nothing.
// Owned by its character.
#include <memory>

#include "characters/events/BasePeriodicActionEventHandler.h"

namespace quorvane {

class AppearFromAnywhereEventHandler : public BasePeriodicActionEventHandler {
public:
    static constexpr const char* ClassName = "AppearFromAnywhereEventHandler";
    static constexpr const char* MagicAnimation = "magic";
    static constexpr int ShortestWait = 8;
    static constexpr int LongestWait = 12;
    static constexpr double Opacity = 0.75;
    static constexpr double FadeSeconds = 0.5;
    static constexpr double FlightSeconds = 1.0;
    static constexpr double BeforeMagicSeconds = 0.5;
    static constexpr double MagicSeconds = 1.0;
    static constexpr double BeforeRetreatSeconds = 0.5;
    static constexpr double AfterRetreatSeconds = 3.0;
    // Corners and quadrants: 0 top right, 1 bottom right, 2 bottom left,
    // 3 top left.
    static constexpr int HalfGrid = 3;

    AppearFromAnywhereEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    int getWaitTimeoutLhs(const std::shared_ptr<EventContext>& context) override;
    int getWaitTimeoutRhs(const std::shared_ptr<EventContext>& context) override;
    void onPerformPeriodicAction(const std::shared_ptr<Event>& event,
                                 const std::shared_ptr<EventContext>& context) override;
    static int getGoodCharacterDirection(const std::shared_ptr<EventContext>& context);
    void resetStatus() { setStatus(StatusIdle); }
    void raiseAfterAppearEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
    // The corner the last appearance came from.
    int lastCorner() const { return corner; }

private:
    void retreat(const std::shared_ptr<Event>& event);

    int corner = 0;
};

} // namespace quorvane
