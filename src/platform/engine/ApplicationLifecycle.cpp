/*
 * Moves through Inactive, Active, Background and Terminated, calling the weakly held listener once
 * for each change it makes. With no listener the state still changes.
 */
#include "platform/engine/ApplicationLifecycle.h"

namespace quorvane {

void ApplicationLifecycle::becomeActive()
{
    if (state == State::Background) {
        // From the background the listener hears willEnterForeground before didBecomeActive.
        enterForeground();
    }
    if (state != State::Inactive) {
        return;
    }
    state = State::Active;
    if (auto target = listener.lock()) {
        target->applicationDidBecomeActive();
    }
}

void ApplicationLifecycle::resignActive()
{
    if (state != State::Active) {
        return;
    }
    state = State::Inactive;
    if (auto target = listener.lock()) {
        target->applicationWillResignActive();
    }
}

void ApplicationLifecycle::enterBackground()
{
    resignActive();
    // After resignActive, only Background and Terminated are left here, and neither goes on.
    if (state != State::Inactive) {
        return;
    }
    state = State::Background;
    if (auto target = listener.lock()) {
        target->applicationDidEnterBackground();
    }
}

void ApplicationLifecycle::enterForeground()
{
    if (state != State::Background) {
        return;
    }
    state = State::Inactive;
    if (auto target = listener.lock()) {
        target->applicationWillEnterForeground();
    }
}

void ApplicationLifecycle::terminate()
{
    if (state == State::Terminated) {
        return;
    }
    // From the background this goes straight to Terminated, as resignActive acts only when active.
    resignActive();
    state = State::Terminated;
    if (auto target = listener.lock()) {
        target->applicationWillTerminate();
    }
}

void ApplicationLifecycle::memoryWarning()
{
    // Warnings reach the listener in every other state, background included.
    if (state == State::Terminated) {
        return;
    }
    if (auto target = listener.lock()) {
        target->applicationDidReceiveMemoryWarning();
    }
}

} // namespace quorvane
