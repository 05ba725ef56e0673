#pragma once
// Tints a node by colour differences (components on the 0..1 scale, may be negative).
#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class TintBy : public ActionInterval {
public:
    static std::shared_ptr<TintBy> create(double seconds, double deltaRed, double deltaGreen, double deltaBlue);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;

private:
    TintBy(double seconds, double dr, double dg, double db)
        : ActionInterval(seconds), deltaR(dr), deltaG(dg), deltaB(db)
    {}

    double deltaR;
    double deltaG;
    double deltaB;
    Color start;
};

} // namespace quorvane
