// Whether the window back end has a display: the game must not run unseen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/sdl/DisplayAvailability.h"

namespace quorvane {
namespace {

TEST(DisplayAvailabilityTest, NeedsADisplayOrAVisibleDriver)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        bool expected;
    };
    // Each case is a whole environment, and any variable it does not list is unset. An empty
    // DISPLAY counts as no display, and a set DISPLAY outweighs an invisible driver.
    const std::vector<Case> cases{
        {"nothing set", {}, false},
        {"X11", {{"DISPLAY", ":0"}}, true},
        {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {"empty DISPLAY", {{"DISPLAY", ""}}, false},
        {"an explicit driver that draws", {{"SDL_VIDEODRIVER", "kmsdrm"}}, true},
        {"the dummy driver shows nothing", {{"SDL_VIDEODRIVER", "dummy"}}, false},
        {"the offscreen driver shows nothing", {{"SDL_VIDEODRIVER", "offscreen"}}, false},
        {"a display wins over an invisible driver", {{"DISPLAY", ":1"}, {"SDL_VIDEODRIVER", "dummy"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Looks names up in the case's map the way getenv does, returning null for a missing name.
        // The returned pointer stays valid while the case lives.
        const auto environment = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(DisplayAvailability::hasDisplay(environment), c.expected);
    }
}

} // namespace
} // namespace quorvane
