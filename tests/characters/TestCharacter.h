#pragma once
// A character on a plain node, for power tests: no skeleton, just a root node
// to place, move and run actions on.
#include <memory>

#include "characters/BadCharacter.h"
#include "characters/BaseCharacter.h"
#include "characters/GoodCharacter.h"
#include "platform/engine/Node.h"

namespace quorvane {

class TestCharacter : public BaseCharacter {
public:
    TestCharacter() : node(Node::create()) {}

    std::shared_ptr<Node> getRootNode() const override { return node; }
    using BaseCharacter::getRootNode;
    void resetRootNode() override { node.reset(); }

private:
    std::shared_ptr<Node> node;
};

} // namespace quorvane
