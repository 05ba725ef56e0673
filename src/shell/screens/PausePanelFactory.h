#pragma once
// Makes the panel that the pause button opens. The menus install the full
// settings and pause panel here at start-up; until they do, the small
// stand-in panel with Resume and Quit is used.
#include <functional>
#include <memory>

#include "platform/foundation/ServiceSlot.h"
#include "shell/screens/PausePanelCallbacks.h"

namespace quorvane {

class Node;

class PausePanelFactory {
public:
    using Factory = std::function<std::shared_ptr<Node>(const PausePanelCallbacks& callbacks)>;

    // The menus' panel; installing nullptr goes back to the stand-in.
    static inline ServiceSlot<Factory> slot;

    // A new panel wired to the callbacks: the installed one, else the stand-in.
    static std::shared_ptr<Node> create(const PausePanelCallbacks& callbacks);
};

} // namespace quorvane
