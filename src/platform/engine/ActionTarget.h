#pragma once
// Anything actions can run on: every node, and any other object that wants
// its named numeric properties tweened (the audio engine's music volume).
// Targets live in shared_ptrs; the action manager holds them weakly, so a
// target that is freed simply loses its actions.
#include <memory>
#include <optional>
#include <string>

namespace quorvane {

class ActionTarget : public std::enable_shared_from_this<ActionTarget> {
public:
    virtual ~ActionTarget() = default;

    // Sets a named property (tween actions); unknown names are ignored.
    virtual void setFloatProperty(const std::string& name, double value);
    // The property's current value; nullopt for unknown names.
    virtual std::optional<double> getFloatProperty(const std::string& name) const;
};

} // namespace quorvane
