/*
 * Checks MainQueue's shared instance against the fixture's clock. async and asyncAfter queue jobs,
 * and none runs until runDueJobs, advance or drain is called. Due jobs run by due time, and jobs
 * due at the same time run in submission order. A delay is measured from the clock when the job is
 * queued, including from inside a running job. Bad delays are handled, clear drops everything, one
 * run is capped at kMaxJobsPerRun, and jobs queued from other threads run on the draining thread
 * in each thread's order.
 */
#include "platform/foundation/MainQueue.h"

#include "support/TestEnvironment.h"

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

class MainQueueTest : public TestEnvironment {
protected:
    // The queue is one shared instance, not a per-test object.
    MainQueue& queue() { return MainQueue::getSharedInstance(); }

    // A job that records its name and the clock when it ran.
    MainQueue::Job record(const std::string& name)
    {
        // std::to_string on a double gives six decimals, and the label keeps the first four
        // characters. For example, 0.5 becomes "0.500000" and then "0.50". This gives a readable
        // label only for times below 10 seconds.
        return [this, name] { ran.push_back(name + "@" + std::to_string(clock().now()).substr(0, 4)); };
    }

    // Filled in the order the jobs run.
    std::vector<std::string> ran;
};

TEST_F(MainQueueTest, ImmediateJobsRunInSubmissionOrderOnlyWhenDrained)
{
    queue().async(record("a"));
    queue().async(record("b"));
    // A zero delay is due at once and keeps its submission place between "b" and "d".
    queue().asyncAfter(0.0, record("c"));
    queue().async(record("d"));
    EXPECT_TRUE(ran.empty());
    // 0.0 means a job is due now. Once nothing is pending, the value is negative.
    EXPECT_EQ(queue().secondsUntilNextJob(), 0.0);

    EXPECT_EQ(runDueJobs(), 4u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a@0.00", "b@0.00", "c@0.00", "d@0.00"}));
    EXPECT_FALSE(queue().hasPendingJobs());
    EXPECT_LT(queue().secondsUntilNextJob(), 0.0);
}

TEST_F(MainQueueTest, DelayedJobsRunInDueOrderAsTheClockAdvances)
{
    queue().asyncAfter(1.0, record("late"));
    queue().asyncAfter(0.5, record("early"));
    queue().asyncAfter(0.5, record("early-second"));
    queue().asyncAfter(2.5, record("last"));
    // The earliest due time of the four jobs.
    EXPECT_DOUBLE_EQ(queue().secondsUntilNextJob(), 0.5);

    clock().advance(0.49);
    EXPECT_EQ(runDueJobs(), 0u);
    clock().advance(0.01);
    // Both jobs due at 0.5 run, the first one queued first. "late" and "last" are not yet due.
    EXPECT_EQ(runDueJobs(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"early@0.50", "early-second@0.50"}));

    // The labels show each job ran with the clock at its own due time (1.00, 2.50), so advance
    // moves the clock through the due times. The clock ends at 2.5.
    advance(2.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"early@0.50", "early-second@0.50", "late@1.00", "last@2.50"}));
}

TEST_F(MainQueueTest, LateDrainRunsOverdueJobsByDueTimeThenSubmission)
{
    queue().asyncAfter(0.9, record("d0.9"));
    queue().asyncAfter(0.3, record("d0.3-first"));
    clock().set(0.3);
    // Queued with the clock at 0.3, so this job is due at the same time as "d0.3-first". Being
    // submitted later, it runs after it.
    queue().async(record("now0.3-second"));
    queue().asyncAfter(0.0, record("now0.3-third"));
    clock().set(5.0);

    // By the time the clock jumps to 5.0, all four jobs are overdue. They run by due time (0.3,
    // 0.3, 0.3, 0.9), ties in submission order.
    EXPECT_EQ(runDueJobs(), 4u);
    EXPECT_EQ(ran,
              (std::vector<std::string>{"d0.3-first@5.00", "now0.3-second@5.00", "now0.3-third@5.00", "d0.9@5.00"}));
}

TEST_F(MainQueueTest, JobsQueuedByJobsAreTimedFromWhenTheyRan)
{
    // The outer job runs at 0.3, so its 0.2 delays are due at 0.5. The nested job queues
    // "nested-now" at 0.5, which still runs before "sibling" at 0.6.
    queue().asyncAfter(0.3, [this] {
        record("outer")();
        queue().async(record("inner-now"));
        queue().asyncAfter(0.2, record("inner-later"));
        queue().asyncAfter(0.2, [this] {
            record("nested")();
            queue().asyncAfter(0.0, record("nested-now"));
        });
    });
    queue().asyncAfter(0.6, record("sibling"));

    advance(1.0);
    EXPECT_EQ(ran,
              (std::vector<std::string>{"outer@0.30", "inner-now@0.30", "inner-later@0.50", "nested@0.50",
                                        "nested-now@0.50", "sibling@0.60"}));
    EXPECT_DOUBLE_EQ(clock().now(), 1.0);
}

TEST_F(MainQueueTest, AJobQueuedWhileDrainingRunsInTheSameCall)
{
    queue().async([this] { queue().async(record("second")); });
    // The count of 2 includes the outer job, which records nothing itself.
    EXPECT_EQ(runDueJobs(), 2u);
    EXPECT_EQ(ran, std::vector<std::string>{"second@0.00"});
}

TEST_F(MainQueueTest, BadDelaysCountAsNoDelay)
{
    queue().asyncAfter(-3.0, record("negative"));
    queue().asyncAfter(std::numeric_limits<double>::quiet_NaN(), record("nan"));
    queue().asyncAfter(std::numeric_limits<double>::infinity(), record("never"));
    // Negative and NaN delays run at once. The infinite one is never due, so it is still pending
    // after the run.
    EXPECT_EQ(runDueJobs(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"negative@0.00", "nan@0.00"}));
    EXPECT_TRUE(queue().hasPendingJobs());
}

TEST_F(MainQueueTest, ClearDropsEveryJobAndASelfFeedingJobCannotHoldTheFrame)
{
    queue().asyncAfter(1.0, record("dropped"));
    queue().async(record("dropped too"));
    // Drops both the delayed job and the immediate one.
    queue().clear();
    advance(2.0);
    EXPECT_TRUE(ran.empty());

    std::size_t count = 0;
    // Each run of this job queues another copy, so without the cap one runDueJobs call would never
    // return.
    std::function<void()> again = [&] {
        ++count;
        queue().async(again);
    };
    queue().async(again);
    EXPECT_EQ(runDueJobs(), MainQueue::kMaxJobsPerRun);
    EXPECT_EQ(count, MainQueue::kMaxJobsPerRun);
    // The last copy is still queued and refers to the local `again`. Clearing removes it before
    // `again` goes out of scope.
    queue().clear();
}

TEST_F(MainQueueTest, JobsFromOtherThreadsRunOnTheDrainingThread)
{
    constexpr int kThreads = 4;
    constexpr int kJobsPerThread = 250;
    std::vector<std::thread::id> runners;
    std::vector<int> lastSeen(kThreads, -1);
    // These are touched only inside jobs, and drain runs every job on this thread after all
    // producer threads have been joined.
    bool inOrder = true;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kJobsPerThread; ++i) {
                queue().async([&, t, i] {
                    runners.push_back(std::this_thread::get_id());
                    // Stays true only if each thread's jobs arrive with i running 0, 1, 2 in turn.
                    inOrder = inOrder && lastSeen[t] == i - 1;
                    lastSeen[t] = i;
                });
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    // All 1000 jobs from the four threads run in this one call.
    EXPECT_EQ(queue().drain(), static_cast<std::size_t>(kThreads * kJobsPerThread));
    ASSERT_EQ(runners.size(), static_cast<std::size_t>(kThreads * kJobsPerThread));
    for (const std::thread::id& id : runners) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
    EXPECT_TRUE(inOrder) << "each thread's jobs keep their order";
}

} // namespace
} // namespace quorvane
