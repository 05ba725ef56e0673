// Which renderer the window asks for, before anything of OpenGL is loaded:
// the setting decides, then a recent record of the driver; only then is the
// driver asked, and what the probe brings back decides.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/sdl/RendererChoice.h"

namespace quorvane {
namespace {

// A fixed launch time in seconds, with kOneDay as the seconds in a day, so each record's age is
// exact: yesterday is 86 400 seconds before launch and last month is 30 times that.
constexpr std::int64_t kLaunchedAt = 1'800'000'000;
constexpr std::int64_t kOneDay = 24 * 60 * 60;
using Step = RendererChoice::Step;
using Record = OpenGlDriverRecord::Record;

TEST(RendererChoiceTest, TheSettingThenARecentRecordDecideElseTheDriverIsAsked)
{
    // The three records differ only in their renderer string and their age, so each case tests one
    // of those two things.
    const Record llvmpipeYesterday{"llvmpipe (LLVM 15.0.6, 256 bits)", kLaunchedAt - kOneDay};
    const Record llvmpipeLastMonth{"llvmpipe (LLVM 15.0.6, 256 bits)", kLaunchedAt - 30 * kOneDay};
    const Record graphicsCard{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", kLaunchedAt - kOneDay};
    struct Case {
        const char* name;
        std::string setting;
        std::optional<Record> record;
        Step step;
    };
    // Read top down, the table sets the order of precedence. A known setting wins even over a
    // fresh llvmpipe record. With an empty or unknown setting, a one-day-old record decides. A
    // 30-day-old record, or one dated after the launch, is ignored, and the driver is asked.
    const Case cases[] = {
        {"a first launch", "", std::nullopt, Step::AskDriver},
        {"llvmpipe yesterday", "", llvmpipeYesterday, Step::Software},
        {"llvmpipe a month ago", "", llvmpipeLastMonth, Step::AskDriver},
        {"a graphics card yesterday", "", graphicsCard, Step::OpenGl},
        {"a graphics card last month", "", Record{graphicsCard.renderer, kLaunchedAt - 30 * kOneDay}, Step::AskDriver},
        {"llvmpipe tomorrow (the clock was set back)", "", Record{llvmpipeYesterday.renderer, kLaunchedAt + kOneDay},
         Step::AskDriver},
        {"software set, never asked", "software", std::nullopt, Step::Software},
        {"accelerated set over a record of llvmpipe", "accelerated", llvmpipeYesterday, Step::OpenGl},
        {"an unknown setting", "fast", std::nullopt, Step::AskDriver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The launch time is passed in, so the outcome of each case depends only on the table row.
        EXPECT_EQ(RendererChoice::atLaunch(c.setting, c.record, kLaunchedAt), c.step);
    }
}

TEST(RendererChoiceTest, TheProbesAnswerDecidesAndNoAnswerAsksHere)
{
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        Step step;
    };
    // An empty answer counts as software, just as llvmpipe and softpipe do. Only a missing answer,
    // std::nullopt, gives AskHere, so a failed probe is kept apart from a probe that found no
    // renderer.
    const Case cases[] = {
        {"llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", Step::Software},
        {"softpipe", "softpipe", Step::Software},
        {"no OpenGL renderer at all", "", Step::Software},
        {"a graphics card", "AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6)", Step::OpenGl},
        {"no answer (crashed, timed out, not started)", std::nullopt, Step::AskHere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RendererChoice::fromProbe(c.answer), c.step);
    }
}

} // namespace
} // namespace quorvane
