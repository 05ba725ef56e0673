/*
 * Holds one lazily created overlay window and builds its root view on first request, sized to the
 * director's window and presented at kZOrder.
 */
#include "platform/app/OverlayWindow.h"

#include "platform/engine/Director.h"

namespace quorvane {

namespace {
std::shared_ptr<OverlayWindow>& sharedWindow()
{
    static std::shared_ptr<OverlayWindow> window;
    return window;
}
} // namespace

OverlayWindow& OverlayWindow::getSharedInstance()
{
    auto& window = sharedWindow();
    if (!window) {
        window = std::make_shared<OverlayWindow>();
    }
    return *window;
}

void OverlayWindow::resetSharedInstanceForTesting()
{
    auto& window = sharedWindow();
    if (window) {
        // Dismissed before the pointer is dropped, so the old window leaves the scene.
        window->dismissOverlay();
        window.reset();
    }
}

OverlayWindow::OverlayWindow() = default;

const std::shared_ptr<OverlayView>& OverlayWindow::getRootView()
{
    if (!root) {
        const Size view = Director::getSharedInstance().getWinSize();
        // Set before the root's frame, because placeNode takes a plain engine parent's height from
        // its content size.
        setContentSize(view);
        root = std::make_shared<OverlayView>();
        root->setPassesTouchesThrough(true);
        addChild(root);
        root->setFrame(Rect{Point{}, view});
    }
    // Checked on every call, so asking for the root presents the window again after a dismissal.
    if (!isPresented()) {
        presentOverlay(kZOrder);
    }
    return root;
}

} // namespace quorvane
