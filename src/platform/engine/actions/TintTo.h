#pragma once
// Tints a node to a colour (its alpha is ignored: opacity is separate).
#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class TintTo : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(double seconds, const Color& color);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;

private:
    TintTo(double seconds, const Color& color) : ActionInterval(seconds), end(color) {}

    Color end;
    Color start;
};

} // namespace quorvane
