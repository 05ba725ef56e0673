#pragma once
// Removes the node from its parent with clean-up (its actions stop).
#include <memory>

#include "platform/engine/actions/ActionInstant.h"

namespace quorvane {

class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create();
    std::shared_ptr<Action> clone() const override;
    void update(double t) override;

private:
    RemoveSelf() = default;
};

} // namespace quorvane
