#pragma once
// Lets the engine's tween actions fade the background music: an action
// target whose "bgVolume" property is the shared audio engine's music
// volume. QuorvaneCocosUtil owns the one instance the game uses; the action
// manager holds it weakly like any other target.
#include <optional>
#include <string>

#include "platform/engine/ActionTarget.h"

namespace quorvane {

class BackgroundVolumeTarget : public ActionTarget {
public:
    // Both forward to the shared audio engine (other names are ignored).
    void setFloatProperty(const std::string& name, double value) override;
    std::optional<double> getFloatProperty(const std::string& name) const override;
};

} // namespace quorvane
