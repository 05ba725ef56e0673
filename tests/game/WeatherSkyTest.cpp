// Snow and rain never fall from a sunny sky: the scenes that draw weather
// over a backdrop with a sun (the story and the board of the monsters'
// world) are opened under each weather, as the game opens them, and their
// sky is drawn: the backdrop with whatever the weather lays over it, the
// land, characters and candies hidden (a yellow candy is no sun). Under snow
// or rain no sunlit pixel may show; under a clear sky the sun shows, so the
// measure is known to see it.
#include <cstddef>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ScreenCensus.h"
#include "board/VortleScene.h"
#include "data/util/QuorvaneRandom.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "shell/effects/CCRainFall.h"
#include "shell/effects/CCSnowFall.h"
#include "shell/effects/Weather.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {
namespace {

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;
// More seeds than it takes to meet all three weathers with these scenes.
constexpr std::uint32_t kLastSeed = 60;
// The sun's face covers thousands of pixels.
constexpr std::size_t kSunlitWhenClear = 5000;
constexpr std::size_t kSunlitAtMost = 0;

class WeatherSkyTest : public ScreenCensus {
protected:
    // The weather the scene drew, from the effect it runs.
    static int weatherIn(const Node& node)
    {
        for (const auto& child : node.getChildren()) {
            if (const auto effect = std::dynamic_pointer_cast<ParticleSystem>(child)) {
                if (effect->getTotalParticles() == CCSnowFall::TotalParticles) {
                    return Weather::Snow;
                }
                if (effect->getTotalParticles() == CCRainFall::TotalParticles) {
                    return Weather::Rain;
                }
            }
            if (const int inside = weatherIn(*child); inside != Weather::Clear) {
                return inside;
            }
        }
        return Weather::Clear;
    }

    static std::shared_ptr<Node> findBackdrop(const Node& node)
    {
        for (const auto& child : node.getChildren()) {
            if (child->getTag() == QuorvaneLayerBase::BackgroundTag) {
                return child;
            }
            if (auto inside = findBackdrop(*child)) {
                return inside;
            }
        }
        return nullptr;
    }

    // Hides everything but the backdrop and what lies on it; false when the
    // backdrop is not in this part of the tree.
    static bool showOnlyBackdrop(Node& node, const Node& backdrop)
    {
        if (&node == &backdrop) {
            return true;
        }
        bool holdsBackdrop = false;
        for (const auto& child : node.getChildren()) {
            holdsBackdrop = showOnlyBackdrop(*child, backdrop) || holdsBackdrop;
        }
        if (!holdsBackdrop) {
            node.setVisible(false);
        }
        return holdsBackdrop;
    }

    // Pixels of the upper half in the warm pale yellow of a sun's face.
    static std::size_t sunlitPixels(const Image& frame)
    {
        std::size_t count = 0;
        for (int y = 0; y < frame.getHeight() / 2; ++y) {
            for (int x = 0; x < frame.getWidth(); ++x) {
                const Color c = frame.getPixel(x, y);
                if (c.r > 0.96 && c.g > 0.9 && c.b > 0.5 && c.b < 0.78) {
                    ++count;
                }
            }
        }
        return count;
    }
};

TEST_F(WeatherSkyTest, SnowAndRainNeverFallFromASunnySky)
{
    struct Case {
        const char* label;
        const char* screen;
    };
    for (const Case& entry : {Case{"story scene of the monsters' world", "DextraCaptureScene"},
                              Case{"practice board of the monsters' world", VortleScene::ScreenName}}) {
        SCOPED_TRACE(entry.label);
        std::set<int> seen;
        for (std::uint32_t seed = 1; seed <= kLastSeed && seen.size() < 3; ++seed) {
            startOver();
            auto backend = HeadlessBackend::create(kFrameWidth, kFrameHeight);
            ASSERT_NE(backend, nullptr);
            director().setBackend(backend);
            QuorvaneRandom::getSharedInstance().seed(seed);
            ASSERT_TRUE(open(entry.screen));
            const int weather = weatherIn(*director().getRunningScene());
            if (!seen.insert(weather).second) {
                continue;
            }
            SCOPED_TRACE(weather == Weather::Snow ? "snow" : weather == Weather::Rain ? "rain" : "clear");
            const auto backdrop = findBackdrop(*director().getRunningScene());
            ASSERT_NE(backdrop, nullptr);
            ASSERT_TRUE(showOnlyBackdrop(*director().getRunningScene(), *backdrop));
            const auto frame = director().snapshot();
            ASSERT_TRUE(frame.has_value());
            const std::size_t sunlit = sunlitPixels(*frame);
            if (weather == Weather::Clear) {
                EXPECT_GT(sunlit, kSunlitWhenClear);
            } else {
                EXPECT_LE(sunlit, kSunlitAtMost);
            }
        }
        EXPECT_EQ(seen.size(), 3U) << "not every weather came up";
    }
}

} // namespace
} // namespace quorvane
