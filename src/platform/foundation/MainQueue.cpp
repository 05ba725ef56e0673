#include "platform/foundation/MainQueue.h"

#include "platform/foundation/Clock.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace quorvane {

MainQueue& MainQueue::getSharedInstance()
{
    static MainQueue instance;
    return instance;
}

void MainQueue::async(Job job)
{
    enqueue(Clock::current().now(), std::move(job));
}

void MainQueue::asyncAfter(double seconds, Job job)
{
    // NaN would break the ordering of the queue.
    if (!(seconds > 0.0)) {
        seconds = 0.0;
    }
    enqueue(Clock::current().now() + seconds, std::move(job));
}

std::size_t MainQueue::runDueJobs()
{
    std::size_t ran = 0;
    while (ran < kMaxJobsPerRun) {
        // The clock is read for each job so that a job queued by a job
        // (stamped with the same clock) is due in this call as well.
        const double now = Clock::current().now();
        Job job;
        {
            std::lock_guard lock(mutex);
            if (jobs.empty() || jobs.begin()->first.first > now) {
                break;
            }
            job = std::move(jobs.extract(jobs.begin()).mapped());
        }
        ++ran;
        if (job) {
            job();
        }
    }
    double due = 0.0;
    if (ran == kMaxJobsPerRun && nextDueTime(due) && due <= Clock::current().now()) {
        spdlog::warn("MainQueue: stopped after {} jobs in one run; the rest wait for the next frame", ran);
    }
    return ran;
}

std::size_t MainQueue::drain(std::size_t maxRounds)
{
    std::size_t total = 0;
    for (std::size_t round = 0; round < maxRounds; ++round) {
        const std::size_t ran = runDueJobs();
        if (ran == 0) {
            break;
        }
        total += ran;
    }
    return total;
}

bool MainQueue::hasPendingJobs() const
{
    std::lock_guard lock(mutex);
    return !jobs.empty();
}

double MainQueue::secondsUntilNextJob() const
{
    double due = 0.0;
    if (!nextDueTime(due)) {
        return -1.0;
    }
    return std::max(0.0, due - Clock::current().now());
}

bool MainQueue::nextDueTime(double& dueTime) const
{
    std::lock_guard lock(mutex);
    if (jobs.empty()) {
        return false;
    }
    dueTime = jobs.begin()->first.first;
    return true;
}

void MainQueue::clear()
{
    std::map<Key, Job> dropped;
    {
        std::lock_guard lock(mutex);
        dropped.swap(jobs);
    }
    // The jobs' captures are destroyed outside the lock: a destructor may
    // queue again.
}

void MainQueue::enqueue(double dueTime, Job job)
{
    std::lock_guard lock(mutex);
    jobs.emplace(Key{dueTime, nextSequence++}, std::move(job));
}

} // namespace quorvane
