/*
 * Passes every property name and value straight through to the shared audio engine, so tween
 * actions on this target read and write the engine's properties.
 */
#include "shell/media/BackgroundVolumeTarget.h"

#include "platform/audio/AudioEngine.h"

namespace quorvane {

void BackgroundVolumeTarget::setFloatProperty(const std::string& name, double value)
{
    AudioEngine::getSharedInstance().setFloatProperty(name, value);
}

std::optional<double> BackgroundVolumeTarget::getFloatProperty(const std::string& name) const
{
    return AudioEngine::getSharedInstance().getFloatProperty(name);
}

} // namespace quorvane
