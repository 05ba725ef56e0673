#pragma once
// Shows a hidden node and hides a shown one.
#include <memory>

#include "platform/engine/actions/ActionInstant.h"

namespace quorvane {

class ToggleVisibility : public ActionInstant {
public:
    static std::shared_ptr<ToggleVisibility> create();
    std::shared_ptr<Action> clone() const override;
    void update(double t) override;

private:
    ToggleVisibility() = default;
};

} // namespace quorvane
