#pragma once
// Shakes a node's position at random: every frame (or `shakes` times over
// the duration) the node jumps to a new offset within plus or minus the
// amplitude; with dampening the amplitude falls linearly to zero. Only the
// offset is applied, so the node may move meanwhile; on stop the offset is
// taken away again. Random numbers come from EngineRandom.
#include <memory>

#include "platform/engine/Point.h"
#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class Shake : public ActionInterval {
public:
    // Dampened, a new offset every frame.
    static std::shared_ptr<Shake> create(double seconds, const Point& amplitude);
    // A new offset every frame.
    static std::shared_ptr<Shake> create(double seconds, const Point& amplitude, bool dampening);
    // Dampened, `shakes` evenly spaced offsets (0: every frame).
    static std::shared_ptr<Shake> createWithShakes(double seconds, const Point& amplitude, int shakes);
    static std::shared_ptr<Shake> create(double seconds, const Point& amplitude, bool dampening, int shakes);

    // A copy shakes as the original was built: same amplitude, dampening
    // and exact number of shakes, whatever the original did since.
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;
    void stop() override;

    int getShakes() const { return shakes; }
    // The offset currently added to the target's position.
    const Point& getOffset() const { return last; }

private:
    Shake(double seconds, const Point& amplitude, bool dampening, int shakes);

    Point startAmplitude;
    bool dampening;
    int shakes;
    // Progress between two new offsets (0: every frame).
    double shakeInterval;
    Point amplitude;
    Point last;
    double nextShake = 0.0;
};

} // namespace quorvane
