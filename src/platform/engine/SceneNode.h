#pragma once
// The root of what the director shows: a node the size of the view. Screens
// are scenes holding one layer (two for the split-screen board) and are
// pushed on and popped off the director.
#include <memory>

#include "platform/engine/Node.h"

namespace quorvane {

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
};

} // namespace quorvane
