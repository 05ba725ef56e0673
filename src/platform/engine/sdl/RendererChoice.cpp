#include "platform/engine/sdl/RendererChoice.h"

#include "platform/engine/sdl/SdlBackend.h"

namespace quorvane {

RendererChoice::Step RendererChoice::atLaunch(std::string_view setting,
                                              const std::optional<OpenGlDriverRecord::Record>& record, std::int64_t now)
{
    if (setting == SdlBackend::kSoftwareRenderer) {
        return Step::Software;
    }
    if (setting == SdlBackend::kAcceleratedRenderer) {
        return Step::OpenGl;
    }
    if (!OpenGlDriverRecord::isRecent(record, now)) {
        return Step::AskDriver;
    }
    // A graphics driver named recently is loaded to draw with anyway, and
    // its renderer is checked once made.
    return OpenGlDriverRecord::skipsAsking(record, now) ? Step::Software : Step::OpenGl;
}

RendererChoice::Step RendererChoice::fromProbe(const std::optional<std::string>& rendererName)
{
    if (!rendererName) {
        return Step::AskHere;
    }
    return rendererName->empty() || SdlBackend::namesSoftwareRasteriser(*rendererName) ? Step::Software : Step::OpenGl;
}

} // namespace quorvane
