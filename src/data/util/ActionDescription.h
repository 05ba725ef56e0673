#pragma once
// A plain description of a reusable engine action: a rotate-by or scale-by
// step, or a sequence of such descriptions. The shared utility hands these
// out for its shake and inflate-deflate effects until the engine's own
// actions can be built from them.
#include <vector>

namespace quorvane {

struct ActionDescription {
    enum class Kind { RotateBy, ScaleBy, Sequence };

    static ActionDescription rotateBy(double seconds, double degrees)
    {
        return ActionDescription{Kind::RotateBy, seconds, degrees, {}};
    }
    static ActionDescription scaleBy(double seconds, double factor)
    {
        return ActionDescription{Kind::ScaleBy, seconds, factor, {}};
    }
    static ActionDescription sequence(std::vector<ActionDescription> steps)
    {
        return ActionDescription{Kind::Sequence, 0.0, 0.0, std::move(steps)};
    }

    // A sequence lasts as long as its steps together.
    double totalDuration() const
    {
        if (kind != Kind::Sequence) {
            return duration;
        }
        double total = 0.0;
        for (const auto& step : steps) {
            total += step.totalDuration();
        }
        return total;
    }

    Kind kind = Kind::Sequence;
    double duration = 0.0; // seconds, for a single step
    double amount = 0.0; // degrees for RotateBy, a factor for ScaleBy
    std::vector<ActionDescription> steps;
};

} // namespace quorvane
