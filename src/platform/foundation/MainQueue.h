#pragma once
// The main thread's queue of jobs: FIFO jobs and jobs delayed by seconds,
// drained by the run loop (the director's frame, or a test stepping the
// ManualClock). Everything in the game runs on the main thread; other
// threads hand their results over with async().
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace quorvane {

class MainQueue {
public:
    using Job = std::function<void()>;

    // One call of runDueJobs() runs at most this many jobs, so a job that
    // keeps queueing itself cannot hold the frame forever.
    static constexpr std::size_t kMaxJobsPerRun = 100000;

    static MainQueue& getSharedInstance();

    // Safe to call from any thread. Due now by Clock::current().
    void async(Job job);
    // Runs no earlier than `seconds` from now by Clock::current(). Safe to
    // call from any thread; a negative or NaN delay counts as 0.
    void asyncAfter(double seconds, Job job);

    // Runs every job that is due now, in submission order (delayed jobs by due
    // time, then submission). Jobs queued while draining run in this call when
    // already due. Returns how many ran. Call it on the main thread only.
    std::size_t runDueJobs();
    // Runs due jobs until none are left that are due (bounded by `maxRounds`).
    std::size_t drain(std::size_t maxRounds = 1000);
    bool hasPendingJobs() const;
    // Seconds until the next queued job is due (0 when one is already due);
    // negative when none is queued.
    double secondsUntilNextJob() const;
    // The due time of the earliest queued job by Clock::current(), or false.
    bool nextDueTime(double& dueTime) const;

    // Drops every queued job (tests and shutdown).
    void clear();

private:
    // Ordered by due time, then by submission.
    using Key = std::pair<double, std::uint64_t>;

    void enqueue(double dueTime, Job job);

    mutable std::mutex mutex;
    std::map<Key, Job> jobs;
    std::uint64_t nextSequence = 0;
};

} // namespace quorvane
