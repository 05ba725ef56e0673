#pragma once
// One choice of a Menu: a node that is highlighted while a finger is on it
// and activated (its callback runs) when the finger is lifted on it.
#include <functional>
#include <memory>

#include "platform/engine/Node.h"

namespace quorvane {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem& item)>;

    static std::shared_ptr<MenuItem> create(Callback callback);
    MenuItem();

    void setCallback(Callback value) { callback = std::move(value); }
    bool isEnabled() const { return enabled; }
    virtual void setEnabled(bool value) { enabled = value; }
    bool isSelected() const { return selected; }

    // Runs the callback when enabled.
    virtual void activate();
    // A finger is on the item / has left it.
    virtual void select() { selected = true; }
    virtual void unselect() { selected = false; }
    // Its Menu takes the touches for it.
    bool answersTaps() const override { return enabled && callback != nullptr; }

private:
    Callback callback;
    bool enabled = true;
    bool selected = false;
};

} // namespace quorvane
