#pragma once
// Fades a node to an opacity. The target is used as given: a fade to 240
// (callers pass such values) reaches full opacity after 1/240 of its time,
// since the node limits its opacity to 1.
#include <memory>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(double seconds, double opacity);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;

protected:
    FadeTo(double seconds, double opacity) : ActionInterval(seconds), end(opacity) {}
    double getEnd() const { return end; }

private:
    double end;
    double start = 1.0;
};

} // namespace quorvane
