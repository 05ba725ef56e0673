// A screen that shows nothing new draws nothing: each registered screen is
// opened as the game opens it, left to finish its entry, and then watched
// frame by frame for three seconds of the manual clock. A still screen that
// keeps drawing costs a school PC a share of a core for a picture that does
// not change; so does a moving screen that draws frames identical to the
// one before.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenCensus.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/screens/ScreenRegistry.h"

namespace quorvane {
namespace {

// Entry animations of the slowest screens (a sliding layer, a chooser's
// arrival, a bubble's fade, the home screen's late arrivals) are over by
// then. They run undrawn but for the last second, whose frames place text
// and fill caches as the game's would.
constexpr double kEntrySeconds = 3.0;
constexpr double kFirstDrawnSeconds = 1.0;
constexpr int kWatchedFrames = 90;
// A moving picture may hold still for a frame now and then (a character
// between two poses); more than this share of unchanged frames is waste.
constexpr double kUnchangedShareAllowed = 0.1;

// Screens that move by timers of their own rather than by actions, skeletons
// or particles, with what moves.
const std::map<std::string, std::string> kMovingByTimer = {
    {"CreditsLayer", "the credits scroll"},
    {"ConvertWebpToPng", "the progress bar while the art is converted"},
};

// Moving screens found drawing unchanged frames and not mended yet; each is
// a real waste to take off this list when it is fixed.
const std::map<std::string, std::string> kWasteNotYetFixed = {
    {"DefaultResultLayer", "confetti still alive below the screen's edge"},
    {"MultiPlayerResultLayer", "something on it asks for frames that change no pixel"},
    {"TipDemo", "the tap cue's pulse in steps too small to show"},
};

bool samePixels(const Image& a, const Image& b)
{
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight()
        && std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.getPitch()) * a.getHeight()) == 0;
}

// Whether anything on the screen is animated: an action, a skeleton or a
// particle system.
bool hasMovingParts(const Node& node)
{
    if (node.getNumberOfRunningActions() > 0 || dynamic_cast<const SkeletonNode*>(&node) != nullptr
        || dynamic_cast<const ParticleSystem*>(&node) != nullptr) {
        return true;
    }
    const auto& children = node.getChildren();
    return std::any_of(children.begin(), children.end(), [](const auto& child) { return hasMovingParts(*child); });
}

// The screens are watched in shards, each a test of its own, so that the
// census runs beside the other tests instead of after them all.
constexpr int kShards = 6;

// A screen that holds still once settled: the census would pass without
// looking if every screen counted as moving.
constexpr const char* kKnownStill = "SelectUserLayer";

class StillScreenCensusTest : public ScreenCensus, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    // Frames are drawn, as in the game, only with a back end to draw on. The
    // entry animations run without one: drawing them is most of the cost.
    void drawForReal()
    {
        backend = HeadlessBackend::create(kWidth, kHeight);
        ASSERT_TRUE(backend);
        director().setBackend(backend);
    }

    std::shared_ptr<HeadlessBackend> backend;
};

TEST_P(StillScreenCensusTest, SettledScreensDrawOnlyFramesThatChange)
{
    const std::vector<std::string> screens = ScreenRegistry::registry.names();
    ASSERT_GE(screens.size(), static_cast<std::size_t>(kShards));
    ASSERT_NE(std::find(screens.begin(), screens.end(), kKnownStill), screens.end());
    std::vector<std::string> findings;
    for (std::size_t index = static_cast<std::size_t>(GetParam()); index < screens.size(); index += kShards) {
        const std::string& screen = screens[index];
        SCOPED_TRACE(screen);
        startOver();
        if (!open(screen)) {
            ADD_FAILURE() << screen << " does not open";
            continue;
        }
        step(kEntrySeconds - kFirstDrawnSeconds);
        drawForReal();
        step(kFirstDrawnSeconds);
        std::optional<Image> last = backend->captureFrame();
        int drawn = 0;
        int unchanged = 0;
        bool moved = false;
        for (int frame = 0; frame < kWatchedFrames; ++frame) {
            moved = moved || hasMovingParts(*director().getRunningScene());
            const std::uint64_t before = director().getDrawnFrames();
            step(kFrame);
            if (director().getDrawnFrames() == before) {
                continue;
            }
            ++drawn;
            std::optional<Image> now = backend->captureFrame();
            if (last && now && samePixels(*last, *now)) {
                ++unchanged;
            }
            last = std::move(now);
        }
        const bool movesByDesign = moved || kMovingByTimer.count(screen) > 0;
        if (screen == kKnownStill) {
            EXPECT_FALSE(movesByDesign) << kKnownStill << " should hold still once settled";
        }
        std::ostringstream finding;
        if (!movesByDesign && drawn > 0) {
            finding << screen << ": nothing moves, yet it drew " << drawn << " frames";
        } else if (unchanged > static_cast<int>(kUnchangedShareAllowed * drawn)
                   && kWasteNotYetFixed.count(screen) == 0) {
            finding << screen << ": " << unchanged << " of its " << drawn << " frames were the frame before again";
        }
        if (!finding.str().empty()) {
            findings.push_back(finding.str());
        }
    }
    std::ostringstream all;
    for (const std::string& finding : findings) {
        all << "\n  " << finding;
    }
    EXPECT_TRUE(findings.empty()) << "screens that draw without changing:" << all.str();
}

INSTANTIATE_TEST_SUITE_P(Shards, StillScreenCensusTest, ::testing::Range(0, kShards));

} // namespace
} // namespace quorvane
