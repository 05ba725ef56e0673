#pragma once
// A node covering the whole view, the base of screen layers: it is hit by
// every touch on the screen when user interaction is enabled.
#include <memory>

#include "platform/engine/Node.h"

namespace quorvane {

class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();
};

} // namespace quorvane
