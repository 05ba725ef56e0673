// The calendar date that play records and report windows read: pinned to the
// wall clock on a whole second, then moving exactly as the game clock does.
#include "platform/foundation/CalendarClock.h"

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"

namespace quorvane {
namespace {

using namespace std::chrono_literals;

class CalendarClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::setCurrent(nullptr); }
};

TEST_F(CalendarClockTest, TheDateMovesExactlyWithAManualClockFromAWholeSecond)
{
    auto clock = std::make_shared<ManualClock>(12.25);
    Clock::setCurrent(clock);
    const auto before = std::chrono::system_clock::now();
    const auto start = CalendarClock::now();
    EXPECT_EQ(start, std::chrono::floor<std::chrono::seconds>(start)) << "anchored on a whole second";
    EXPECT_LE(start, before);
    EXPECT_GT(start, before - 2s);

    const struct {
        double step;
        std::chrono::milliseconds total;
    } steps[] = {{599.0, 599'000ms}, {1.0, 600'000ms}, {0.5, 600'500ms}, {0.0, 600'500ms}};
    for (const auto& entry : steps) {
        SCOPED_TRACE(entry.step);
        clock->advance(entry.step);
        EXPECT_EQ(CalendarClock::now() - start, entry.total);
    }
}

TEST_F(CalendarClockTest, AnAnchorPinsTheDateUntilAnotherClockIsInstalled)
{
    auto clock = std::make_shared<ManualClock>(100.0);
    Clock::setCurrent(clock);
    const auto lastWeek = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) - 7 * 24h;
    CalendarClock::anchorAt(lastWeek);
    EXPECT_EQ(CalendarClock::now(), lastWeek);
    clock->advance(3600.0);
    EXPECT_EQ(CalendarClock::now(), lastWeek + 1h);

    // A new clock re-anchors on the wall clock.
    Clock::setCurrent(std::make_shared<ManualClock>());
    EXPECT_GT(CalendarClock::now(), lastWeek + 6 * 24h);
}

} // namespace
} // namespace quorvane
