#pragma once
// Fades a node to fully clear.
#include <memory>

#include "platform/engine/actions/FadeTo.h"

namespace quorvane {

class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(double seconds);
    std::shared_ptr<Action> clone() const override;

private:
    explicit FadeOut(double seconds) : FadeTo(seconds, 0.0) {}
};

} // namespace quorvane
