#pragma once
// Fades a node to fully opaque.
#include <memory>

#include "platform/engine/actions/FadeTo.h"

namespace quorvane {

class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(double seconds);
    std::shared_ptr<Action> clone() const override;

private:
    explicit FadeIn(double seconds) : FadeTo(seconds, 1.0) {}
};

} // namespace quorvane
