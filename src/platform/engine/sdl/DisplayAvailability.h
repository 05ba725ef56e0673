#pragma once
// Whether the window back end has a display to show the game on. Without an
// X11 or Wayland display SDL may still open a window on a driver that shows
// nothing, so the game would run unseen; start-up asks here first and stops
// with kNoDisplayMessage unless --headless was given. Stateless.
#include <functional>

namespace quorvane {

class DisplayAvailability {
public:
    static constexpr const char* kNoDisplayMessage = "no display found; set DISPLAY or run with --headless";

    // Reads an environment variable; nullptr when it is not set.
    using Environment = std::function<const char*(const char* name)>;

    // A display is there when DISPLAY or WAYLAND_DISPLAY is set, or SDL's
    // video driver is chosen explicitly (SDL_VIDEODRIVER) as one that shows
    // something (not "dummy" or "offscreen").
    static bool hasDisplay(const Environment& environment);
    // The same over the process's environment.
    static bool hasDisplay();
};

} // namespace quorvane
