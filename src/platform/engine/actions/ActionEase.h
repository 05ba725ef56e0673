#pragma once
// Eases an interval action: its progress passes through a curve (in, out,
// in-out by a rate; sine; exponential; elastic; bounce; back).
#include <memory>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

enum class EaseCurve {
    In,
    Out,
    InOut,
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    BackIn,
    BackOut,
    BackInOut,
};

class ActionEase : public ActionInterval {
public:
    // `parameter`: the rate of In/Out/InOut, the period of the elastic curves; unused otherwise.
    static std::shared_ptr<ActionEase> create(std::shared_ptr<ActionInterval> action, EaseCurve curve,
                                              double parameter = 0.0);
    static std::shared_ptr<ActionEase> easeIn(std::shared_ptr<ActionInterval> action, double rate);
    static std::shared_ptr<ActionEase> easeOut(std::shared_ptr<ActionInterval> action, double rate);
    static std::shared_ptr<ActionEase> easeInOut(std::shared_ptr<ActionInterval> action, double rate);
    // The curve's value at t (0..1), for callers easing values of their own.
    static double apply(EaseCurve curve, double parameter, double t);

    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void stop() override;
    void cancel() override;
    void update(double t) override;

private:
    ActionEase(std::shared_ptr<ActionInterval> action, EaseCurve curve, double parameter);

    std::shared_ptr<ActionInterval> inner;
    EaseCurve curve;
    double parameter;
};

} // namespace quorvane
