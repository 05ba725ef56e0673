/*
 * Declares Show; the private default constructor leaves create as the only way to make one.
 */
#pragma once
// Makes a node visible.
#include <memory>

#include "platform/engine/actions/ActionInstant.h"

namespace quorvane {

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    std::shared_ptr<Action> clone() const override;
    void update(double t) override;

private:
    Show() = default;
};

} // namespace quorvane
