/*
 * Declares the instant hide action. Instances are made through create, since the constructor is
 * private.
 */
#pragma once
// Hides a node.
#include <memory>

#include "platform/engine/actions/ActionInstant.h"

namespace quorvane {

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    std::shared_ptr<Action> clone() const override;
    void update(double t) override;

private:
    Hide() = default;
};

} // namespace quorvane
