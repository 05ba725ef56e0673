#pragma once
// What the screens need of a parental gate, whatever kind it is: set it up
// with a context key and three blocks, put its node in the running scene and
// later send it away. The parents' folder makes the gates and installs them
// through ParentalGateFactory; whoever adds the node to a scene owns it.
#include <functional>
#include <memory>
#include <string>

namespace quorvane {

class Node;

class ParentalGate {
public:
    // Given the context key when the right answer is entered.
    using SuccessCallBack = std::function<void(const std::string& key)>;
    using FailureCallBack = std::function<void()>;
    using OnBeginCallBack = std::function<void()>;

    // The z at which callers add a gate to the running scene.
    static constexpr int GateZ = 10000;

    virtual ~ParentalGate() = default;

    // Keeps the key and the blocks (an empty block is never called) and
    // prepares the slide in, which starts when the gate enters a scene.
    virtual void setupWith(const std::string& key, SuccessCallBack success, FailureCallBack failure,
                           OnBeginCallBack onBegin) = 0;
    // Slides the gate away, then takes it out of its parent.
    virtual void disappearAndCleanup() = 0;
    // The gate as a node, to add to a scene.
    virtual std::shared_ptr<Node> getGateNode() = 0;
};

} // namespace quorvane
