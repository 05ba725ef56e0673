#pragma once
// The main thread's queue of jobs: FIFO jobs and jobs delayed by seconds,
// drained by the run loop (the director's frame, or a test stepping the
// ManualClock). Everything in the game runs on the main thread; other
// threads hand their results over with async().
#include <cstdint>
#include <functional>

namespace quorvane {

class MainQueue {
public:
    using Job = std::function<void()>;

    static MainQueue& getSharedInstance();

    // Safe to call from any thread.
    void async(Job job);
    // Runs no earlier than `seconds` from now by Clock::current().
    void asyncAfter(double seconds, Job job);

    // Runs every job that is due now, in submission order (delayed jobs by due
    // time, then submission). Jobs queued while draining run in this call when
    // already due. Returns how many ran.
    std::size_t runDueJobs();
    // Runs due jobs until none are left that are due (bounded by `maxRounds`).
    std::size_t drain(std::size_t maxRounds = 1000);
    bool hasPendingJobs() const;
    // Seconds until the next delayed job is due; negative when none is queued.
    double secondsUntilNextJob() const;

    // Drops every queued job (tests and shutdown).
    void clear();
};

} // namespace quorvane
