/*
 * Maps readings of the current Clock onto wall-clock dates through one shared anchor, which
 * records the clock it was taken under, that clock's reading then and the date pinned to it.
 */
#include "platform/foundation/CalendarClock.h"

#include "platform/foundation/Clock.h"

namespace quorvane {

namespace {

struct Anchor {
    const Clock* clock = nullptr;
    double seconds = 0.0;
    CalendarClock::Date date;
};

Anchor& anchor()
{
    static Anchor shared;
    return shared;
}

} // namespace

CalendarClock::Date CalendarClock::now()
{
    Anchor& pinned = anchor();
    Clock& clock = Clock::current();
    // The first call, or a swapped clock, re-pins to the wall clock floored to a whole second.
    if (&clock != pinned.clock) {
        anchorAt(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    }
    return pinned.date
        + std::chrono::round<Date::duration>(std::chrono::duration<double>(clock.now() - pinned.seconds));
}

void CalendarClock::anchorAt(Date date)
{
    Anchor& pinned = anchor();
    Clock& clock = Clock::current();
    pinned.clock = &clock;
    pinned.seconds = clock.now();
    pinned.date = date;
}

} // namespace quorvane
