#pragma once
// The layer of overlay views over the running scene, as the platform's views
// lie over the game's view: above the screens (and a parental gate), below
// the message boxes and alerts. Screens add their views to the root view when
// they enter and take them off when they leave. It follows the screen from
// scene to scene. One shared instance; main thread only.
#include <memory>

#include "platform/app/OverlayView.h"
#include "platform/app/ScreenOverlay.h"

namespace quorvane {

class OverlayWindow : public ScreenOverlay {
public:
    // Above screens and gates, below ProgressHUD and AlertView.
    static constexpr int kZOrder = 800'000;

    static OverlayWindow& getSharedInstance();
    // Tests: a fresh window (views of the old one are dropped).
    static void resetSharedInstanceForTesting();

    OverlayWindow();

    // The full-screen root view (the director's view); it lets touches that
    // hit none of its subviews through to the scene.
    const std::shared_ptr<OverlayView>& getRootView();

private:
    std::shared_ptr<OverlayView> root;
};

} // namespace quorvane
