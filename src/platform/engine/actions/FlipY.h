#pragma once
// Sets a node's mirroring along Y (setFlipY; a node class may treat it
// as a toggle, as the skeleton node does).
#include <memory>

#include "platform/engine/actions/ActionInstant.h"

namespace quorvane {

class FlipY : public ActionInstant {
public:
    static std::shared_ptr<FlipY> create(bool flip);
    std::shared_ptr<Action> clone() const override;
    void update(double t) override;

private:
    explicit FlipY(bool value) : flip(value) {}

    bool flip;
};

} // namespace quorvane
