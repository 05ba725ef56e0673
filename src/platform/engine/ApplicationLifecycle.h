#pragma once
// Turns what the window system reports (focus, minimising, closing) into the
// application's lifecycle calls, in the order a phone makes them: inactive
// before background, foreground before active, each only on a real change
// of state, nothing after termination. The engine runner owns one and
// passes it to its back end; main thread only.
#include <memory>

#include "platform/engine/ApplicationLifecycleListener.h"

namespace quorvane {

class ApplicationLifecycle {
public:
    enum class State { Inactive, Active, Background, Terminated };

    void setListener(std::weak_ptr<ApplicationLifecycleListener> newListener) { listener = std::move(newListener); }
    State getState() const { return state; }

    // From the background this enters the foreground first.
    void becomeActive();
    void resignActive();
    // Resigns active first when active.
    void enterBackground();
    void enterForeground();
    // Resigns active first when active; the last call of all.
    void terminate();
    void memoryWarning();

private:
    State state = State::Inactive;
    std::weak_ptr<ApplicationLifecycleListener> listener;
};

} // namespace quorvane
