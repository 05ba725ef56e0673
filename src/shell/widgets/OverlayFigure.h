#pragma once
// A figure that an icon widget can carry over its icon: what the widget
// needs of a character (its root node, placing it, taking it off screen).
// The characters implement it; the widget owns the figure while it shows it.
#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/engine/Rect.h"

namespace quorvane {

class OverlayFigure {
public:
    virtual ~OverlayFigure() = default;

    // The figure's top node (a skeleton's node).
    virtual std::shared_ptr<Node> getRootNode() = 0;
    // Stands the figure at the point.
    virtual void setPosition(const Point& point) = 0;
    // Hides the figure and removes its root node from its parent.
    virtual void onBeforeExit() = 0;
    // The box the figure covers in its parent's space.
    virtual Rect getFigureBoundingBox()
    {
        auto root = getRootNode();
        return root ? root->getBoundingBox() : Rect{};
    }
};

} // namespace quorvane
