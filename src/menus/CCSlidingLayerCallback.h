#pragma once
// What a sliding layer tells its owner: where it moved to while it glides
// fast enough, and where a touch ended that never moved. The world menu
// implements it; the layer holds its delegate weakly.
#include "platform/engine/Point.h"

namespace quorvane {

class CCSlidingLayerCallback {
public:
    virtual ~CCSlidingLayerCallback() = default;

    // The layer's new position.
    virtual void sliderPositionUpdated(const Point& position) = 0;
    // A tap, in world coordinates.
    virtual void sliderClicked(const Point& point) = 0;
};

} // namespace quorvane
