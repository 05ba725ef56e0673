#pragma once
// Tweens a named numeric property of any action target (a node's
// "opacity", the audio engine's "bgVolume"...) from one value to another.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class ActionTween : public ActionInterval {
public:
    static std::shared_ptr<ActionTween> create(double seconds, const std::string& key, double from, double to);
    // Starts from the property's value when the action starts (`to` when the target does not know it).
    static std::shared_ptr<ActionTween> createFromCurrent(double seconds, const std::string& key, double to);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;

private:
    ActionTween(double seconds, std::string propertyKey, std::optional<double> fromValue, double toValue)
        : ActionInterval(seconds), key(std::move(propertyKey)), from(fromValue), to(toValue)
    {}

    std::string key;
    std::optional<double> from;
    double to;
    double start = 0.0;
};

} // namespace quorvane
