#pragma once
// A node shown over the whole screen, as the platform's alerts and message
// boxes are: it sits on top of the running scene, follows the screen when a
// scene is pushed, popped or replaced, and waits for the first scene when
// none runs. A presented overlay keeps itself alive until dismissed, so
// callers need not hold it. Main thread; AlertView and ProgressHUD use it.
#include <memory>

#include "platform/engine/Node.h"

namespace quorvane {

class ScreenOverlay : public Node {
public:
    // How often a waiting overlay looks for a running scene.
    static constexpr double kRetrySeconds = 1.0 / 30.0;

    bool isPresented() const { return presented; }

    // Leaving a scene that is going away: follow the screen to the next one.
    void onExit() override;

protected:
    ScreenOverlay();

    // Puts the overlay on top of the running scene at `z` (now, or as soon
    // as a scene runs).
    void presentOverlay(int z);
    // Takes the overlay off the screen for good (until presented again).
    void dismissOverlay();

private:
    static void attach(const std::shared_ptr<ScreenOverlay>& overlay);
    void queueAttach(double delaySeconds);

    int overlayZ = 0;
    bool presented = false;
    bool attachQueued = false;
};

} // namespace quorvane
