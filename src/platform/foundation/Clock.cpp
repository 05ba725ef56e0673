/*
 * Holds the process-wide clock in a mutex-guarded slot that starts as a SystemClock. setCurrent
 * replaces it and falls back to a new SystemClock for nullptr.
 */
#include "platform/foundation/Clock.h"

#include <chrono>
#include <mutex>

namespace quorvane {

namespace {
struct ClockSlot {
    std::mutex mutex;
    std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
};

ClockSlot& slot()
{
    static ClockSlot instance;
    return instance;
}
} // namespace

Clock& Clock::current()
{
    ClockSlot& s = slot();
    std::lock_guard lock(s.mutex);
    return *s.clock;
}

void Clock::setCurrent(std::shared_ptr<Clock> clock)
{
    ClockSlot& s = slot();
    std::lock_guard lock(s.mutex);
    s.clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

double SystemClock::now() const
{
    using Seconds = std::chrono::duration<double>;
    // Steady-clock time since its epoch in fractional seconds, so readings never go backwards.
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace quorvane
