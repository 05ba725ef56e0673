#pragma once
// The source of "now" for the run loop, the scheduler and every timer.
// The game runs on the system's monotonic clock; tests install a ManualClock
// and step it, so timed behaviour is checked exactly and without sleeping.
#include <atomic>
#include <memory>

namespace quorvane {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin; never goes backwards.
    virtual double now() const = 0;

    // The clock in force (a SystemClock until another is installed). The
    // reference stays valid until the next setCurrent().
    static Clock& current();
    // Installs `clock`; nullptr puts the system clock back.
    static void setCurrent(std::shared_ptr<Clock> clock);
};

class SystemClock : public Clock {
public:
    double now() const override;
};

// Read from any thread (MainQueue::async stamps jobs with it); stepped by the
// test's main thread.
class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 0.0) : time(start) {}
    double now() const override { return time.load(); }
    void advance(double seconds) { time.store(time.load() + seconds); }
    void set(double seconds) { time.store(seconds); }

private:
    std::atomic<double> time;
};

} // namespace quorvane
