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

class StillScreenCensusTest : public ScreenCensus {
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

TEST_F(StillScreenCensusTest, SettledScreensDrawOnlyFramesThatChange)
{
    const std::vector<std::string> screens = ScreenRegistry::registry.names();
    ASSERT_FALSE(screens.empty());
    std::vector<std::string> findings;
    std::size_t still = 0;
    for (const std::string& screen : screens) {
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
        still += movesByDesign ? 0 : 1;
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
    EXPECT_GT(still, 0u) << "some screens hold still once settled";
    std::ostringstream all;
    for (const std::string& finding : findings) {
        all << "\n  " << finding;
    }
    EXPECT_TRUE(findings.empty()) << "screens that draw without changing:" << all.str();
}

} // namespace
} // namespace quorvane
