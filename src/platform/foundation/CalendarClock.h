#pragma once
// The calendar date that moves with the game's Clock: what play records and
// report windows are dated by. It is pinned to the wall clock the first time
// it is read under a clock (on a whole second, so whole seconds of play stay
// whole once stored) and then advances as that clock does, so a test that
// steps a ManualClock, or a tool that replays a past week, dates its records
// exactly.
#include <chrono>

namespace quorvane {

class CalendarClock {
public:
    using Date = std::chrono::system_clock::time_point;

    // The date now.
    static Date now();
    // Pins `date` to the current reading of the clock in force, until another
    // clock is installed (a tool replaying plays that happened days ago).
    static void anchorAt(Date date);
};

} // namespace quorvane
