#pragma once
// The source of "now" for the run loop, the scheduler and every timer.
// The game runs on the system's monotonic clock; tests install a ManualClock
// and step it, so timed behaviour is checked exactly and without sleeping.
#include <memory>

namespace quorvane {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin; never goes backwards.
    virtual double now() const = 0;

    // The clock in force (a SystemClock until another is installed).
    static Clock& current();
    static void setCurrent(std::shared_ptr<Clock> clock);
};

class SystemClock : public Clock {
public:
    double now() const override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 0.0) : time(start) {}
    double now() const override { return time; }
    void advance(double seconds) { time += seconds; }
    void set(double seconds) { time = seconds; }

private:
    double time;
};

} // namespace quorvane
