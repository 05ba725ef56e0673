/*
 * Decides from environment variables whether a display exists; the lookup is passed in, and the
 * form without arguments reads the process environment through std::getenv.
 */
#include "platform/engine/sdl/DisplayAvailability.h"

#include <cstdlib>
#include <string_view>

namespace quorvane {

namespace {
bool isSet(const char* value)
{
    // An empty value counts as unset.
    return value != nullptr && *value != '\0';
}
} // namespace

bool DisplayAvailability::hasDisplay(const Environment& environment)
{
    if (isSet(environment("DISPLAY")) || isSet(environment("WAYLAND_DISPLAY"))) {
        return true;
    }
    const char* driver = environment("SDL_VIDEODRIVER");
    if (!isSet(driver)) {
        return false;
    }
    const std::string_view name(driver);
    // SDL_VIDEODRIVER=x11 with no DISPLAY still counts as a display.
    return name != "dummy" && name != "offscreen";
}

bool DisplayAvailability::hasDisplay()
{
    return hasDisplay([](const char* name) -> const char* { return std::getenv(name); });
}

} // namespace quorvane
