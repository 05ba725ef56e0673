#pragma once
// Which renderer the game's window asks SDL for, decided before anything of
// OpenGL is loaded: from the renderer setting (QUORVANE_RENDERER), the
// record of the driver's name (OpenGlDriverRecord) and, when neither
// decides, the name the OpenGL probe brings back from its own process
// (OpenGlProbe). Stateless.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/sdl/OpenGlDriverRecord.h"

namespace quorvane {

class RendererChoice {
public:
    enum class Step {
        // SDL's software renderer; OpenGL is never loaded.
        Software,
        // SDL's accelerated renderer (OpenGL), checked once made: a software
        // rasteriser there is still dropped unless the setting keeps it.
        OpenGl,
        // Nothing decides yet: the driver is to be asked its name.
        AskDriver,
        // The probe failed: the driver is asked in this process, as
        // SDL's OpenGL renderer is made and checked.
        AskHere,
    };

    // At launch: "software" or "accelerated" set decides; else a record
    // less than a week old decides (a software rasteriser: software; a
    // graphics driver: OpenGL); else ask. `setting` is empty when not set.
    static Step atLaunch(std::string_view setting, const std::optional<OpenGlDriverRecord::Record>& record,
                         std::int64_t now);
    // Once asked: a software rasteriser, or no OpenGL renderer at all (an
    // empty name), means software; a graphics driver means OpenGL; no answer
    // means asking here.
    static Step fromProbe(const std::optional<std::string>& rendererName);
};

} // namespace quorvane
