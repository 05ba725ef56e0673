/*
 * Easing functions plus an interval wrapper. ActionEase shares its inner action's duration and
 * relies on ActionInterval::step for time. Each update bends progress through apply and forwards
 * it to the inner action. Start, stop and cancel are passed on to the inner action, which is never
 * stepped itself.
 */
#include "platform/engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

namespace quorvane {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;
constexpr double kDefaultElasticPeriod = 0.3;

// Four parabolas, each ending higher than the last. At t=1 the last branch gives t=0.04545, and
// 7.5625·0.002066+0.984375 = 1.0.
double bounceOut(double t)
{
    if (t < 1.0 / 2.75) {
        return 7.5625 * t * t;
    }
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

double elasticOut(double t, double period)
{
    // The endpoints return exactly 0 and 1, where the formula would leave a small residue.
    if (t <= 0.0 || t >= 1.0) {
        return t <= 0.0 ? 0.0 : 1.0;
    }
    const double s = period / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * kPi / period) + 1.0;
}

double elasticIn(double t, double period)
{
    // Mirror of elasticOut: the oscillation comes at the start instead of the end.
    return 1.0 - elasticOut(1.0 - t, period);
}

} // namespace

double ActionEase::apply(EaseCurve curve, double parameter, double t)
{
    // A parameter of zero or less selects the defaults: rate 2 and period 0.3. With rate 2, In at
    // t=0.5 gives 0.25 and Out gives about 0.707.
    const double rate = parameter > 0.0 ? parameter : 2.0;
    const double period = parameter > 0.0 ? parameter : kDefaultElasticPeriod;
    switch (curve) {
    case EaseCurve::In:
        return std::pow(t, rate);
    case EaseCurve::Out:
        return std::pow(t, 1.0 / rate);
    case EaseCurve::InOut:
        // Both halves are folded onto 0..2. At t=0.25 with rate 2, t becomes 0.5 and the result is
        // 0.5·0.25 = 0.125.
        t *= 2.0;
        return t < 1.0 ? 0.5 * std::pow(t, rate) : 1.0 - 0.5 * std::pow(2.0 - t, rate);
    case EaseCurve::SineIn:
        return 1.0 - std::cos(t * kPi / 2.0);
    case EaseCurve::SineOut:
        return std::sin(t * kPi / 2.0);
    case EaseCurve::SineInOut:
        return -0.5 * (std::cos(kPi * t) - 1.0);
    case EaseCurve::ExponentialIn:
        // Guarded because 2^(10(t−1)) is about 0.001, not 0, at t=0.
        return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
    case EaseCurve::ExponentialOut:
        return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
    case EaseCurve::ExponentialInOut:
        if (t <= 0.0 || t >= 1.0) {
            return t <= 0.0 ? 0.0 : 1.0;
        }
        return t < 0.5 ? 0.5 * std::pow(2.0, 20.0 * t - 10.0) : 1.0 - 0.5 * std::pow(2.0, -20.0 * t + 10.0);
    case EaseCurve::ElasticIn:
        return elasticIn(t, period);
    case EaseCurve::ElasticOut:
        return elasticOut(t, period);
    case EaseCurve::ElasticInOut:
        // Each half runs its curve over the full 0..1, then is squeezed into half the range:
        // 0..0.5 or 0.5..1.
        return t < 0.5 ? 0.5 * elasticIn(t * 2.0, period) : 0.5 + 0.5 * elasticOut(t * 2.0 - 1.0, period);
    case EaseCurve::BounceIn:
        return 1.0 - bounceOut(1.0 - t);
    case EaseCurve::BounceOut:
        return bounceOut(t);
    case EaseCurve::BounceInOut:
        // At t=0.5 both branches give 0.5, so the two halves meet.
        return t < 0.5 ? 0.5 * (1.0 - bounceOut(1.0 - t * 2.0)) : 0.5 * bounceOut(t * 2.0 - 1.0) + 0.5;
    case EaseCurve::BackIn:
        return t * t * ((kBackOvershoot + 1.0) * t - kBackOvershoot);
    case EaseCurve::BackOut:
        t -= 1.0;
        return t * t * ((kBackOvershoot + 1.0) * t + kBackOvershoot) + 1.0;
    case EaseCurve::BackInOut: {
        // The overshoot is scaled up for the in-out form; each half is squeezed into half the
        // range.
        const double s = kBackOvershoot * 1.525;
        t *= 2.0;
        if (t < 1.0) {
            return 0.5 * (t * t * ((s + 1.0) * t - s));
        }
        t -= 2.0;
        return 0.5 * (t * t * ((s + 1.0) * t + s) + 2.0);
    }
    }
    // Reached only for an enum value not listed above; progress passes through unchanged.
    return t;
}

std::shared_ptr<ActionEase> ActionEase::create(std::shared_ptr<ActionInterval> action, EaseCurve curve,
                                               double parameter)
{
    // A null inner action yields a null ease rather than a wrapper.
    if (!action) {
        return nullptr;
    }
    return std::shared_ptr<ActionEase>(new ActionEase(std::move(action), curve, parameter));
}

std::shared_ptr<ActionEase> ActionEase::easeIn(std::shared_ptr<ActionInterval> action, double rate)
{
    return create(std::move(action), EaseCurve::In, rate);
}

std::shared_ptr<ActionEase> ActionEase::easeOut(std::shared_ptr<ActionInterval> action, double rate)
{
    return create(std::move(action), EaseCurve::Out, rate);
}

std::shared_ptr<ActionEase> ActionEase::easeInOut(std::shared_ptr<ActionInterval> action, double rate)
{
    return create(std::move(action), EaseCurve::InOut, rate);
}

ActionEase::ActionEase(std::shared_ptr<ActionInterval> action, EaseCurve easeCurve, double easeParameter)
    : ActionInterval(action->getDuration()), inner(std::move(action)), curve(easeCurve), parameter(easeParameter)
{}

std::shared_ptr<Action> ActionEase::clone() const
{
    // Clones the inner action too, so the copy shares no state. The tag is carried over.
    auto copy = create(std::static_pointer_cast<ActionInterval>(inner->clone()), curve, parameter);
    copy->setTag(getTag());
    return copy;
}

void ActionEase::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    inner->startWithTarget(target);
}

void ActionEase::stop()
{
    // Inner first, then this wrapper; the same order applies in cancel.
    inner->stop();
    ActionInterval::stop();
}

void ActionEase::cancel()
{
    inner->cancel();
    ActionInterval::cancel();
}

void ActionEase::update(double t)
{
    // At t ≥ 1 exactly 1 is passed, so the inner action always lands on its end value whatever the
    // curve gives there.
    inner->update(t >= 1.0 ? 1.0 : apply(curve, parameter, t));
}

} // namespace quorvane
