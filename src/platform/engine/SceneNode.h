#pragma once
// The root of what the director shows: a node the size of the view. Screens
// are scenes holding one layer (two for the split-screen board) and are
// pushed on and popped off the director. (Scene, without the suffix, is the
// store's record of a story scene.)
#include <memory>

#include "platform/engine/Node.h"

namespace quorvane {

class SceneNode : public Node {
public:
    static std::shared_ptr<SceneNode> create();
    SceneNode();
};

} // namespace quorvane
