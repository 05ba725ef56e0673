/*
 * Moves a node by random offsets. Each update takes away the previous offset and adds a new one,
 * so other changes to the position in between are kept, and stop takes the last offset away. With
 * shakes set, points spaced 1/shakes apart in progress decide when a new offset comes; otherwise
 * every update makes one. Dampening scales the amplitude by the progress still to go.
 */
#include "platform/engine/actions/Shake.h"

#include "platform/engine/EngineRandom.h"
#include "platform/engine/Node.h"

namespace quorvane {

namespace {
// r in [0, 1) from 32 random bits.
double randomUnit()
{
    constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;
    return static_cast<double>(EngineRandom::getSharedInstance().next()) * kTwoToMinus32;
}
} // namespace

std::shared_ptr<Shake> Shake::create(double seconds, const Point& amplitude)
{
    return create(seconds, amplitude, true, 0);
}

std::shared_ptr<Shake> Shake::create(double seconds, const Point& amplitude, bool dampening)
{
    return create(seconds, amplitude, dampening, 0);
}

std::shared_ptr<Shake> Shake::createWithShakes(double seconds, const Point& amplitude, int shakes)
{
    return create(seconds, amplitude, true, shakes);
}

std::shared_ptr<Shake> Shake::create(double seconds, const Point& amplitude, bool dampening, int shakes)
{
    return std::shared_ptr<Shake>(new Shake(seconds, amplitude, dampening, shakes));
}

// Negative shake counts become 0, meaning a new offset every update; 4 shakes give an interval of
// 0.25.
Shake::Shake(double seconds, const Point& shakeAmplitude, bool dampen, int count)
    : ActionInterval(seconds), startAmplitude(shakeAmplitude), dampening(dampen), shakes(count > 0 ? count : 0),
      shakeInterval(shakes > 0 ? 1.0 / shakes : 0.0), amplitude(shakeAmplitude)
{}

std::shared_ptr<Action> Shake::clone() const
{
    auto copy = create(getDuration(), startAmplitude, dampening, shakes);
    copy->setTag(getTag());
    return copy;
}

void Shake::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    amplitude = startAmplitude;
    last = Point{};
    nextShake = 0.0;
}

void Shake::update(double t)
{
    Node* node = getTargetNode();
    if (node == nullptr) {
        return;
    }
    if (shakeInterval != 0.0) {
        // Each update that passes moves nextShake on by one interval: with 0.25, offsets come as t
        // reaches 0, 0.25, 0.5, 0.75 and again at 1, if updates are frequent enough.
        if (nextShake > t) {
            return;
        }
        nextShake += shakeInterval;
    }
    if (dampening) {
        const double remaining = 1.0 - t;
        amplitude = Point{startAmplitude.x * remaining, startAmplitude.y * remaining};
    }
    // 2r-1 lies in [-1, 1), so each axis moves within plus or minus its amplitude; each new offset
    // takes two random draws.
    const Point offset{amplitude.x * (2.0 * randomUnit() - 1.0), amplitude.y * (2.0 * randomUnit() - 1.0)};
    node->setPosition(node->getPosition() - last + offset);
    last = offset;
}

void Shake::stop()
{
    if (Node* node = getTargetNode()) {
        node->setPosition(node->getPosition() - last);
    }
    last = Point{};
    ActionInterval::stop();
}

} // namespace quorvane
