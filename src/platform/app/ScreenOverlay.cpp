#include "platform/app/ScreenOverlay.h"

#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/MainQueue.h"

namespace quorvane {

ScreenOverlay::ScreenOverlay()
{
    setAnchorPoint(Point{0.0, 0.0});
}

void ScreenOverlay::presentOverlay(int z)
{
    overlayZ = z;
    presented = true;
    if (getParent() != nullptr && getParent() != Director::getSharedInstance().getRunningScene().get()) {
        removeFromParentAndCleanup(false);
    }
    if (getParent() != nullptr) {
        getParent()->reorderChild(this, z);
        return;
    }
    attach(sharedAs<ScreenOverlay>());
}

void ScreenOverlay::dismissOverlay()
{
    presented = false;
    if (getParent() != nullptr) {
        removeFromParentAndCleanup(true);
    }
}

void ScreenOverlay::onExit()
{
    Node::onExit();
    // The scene changes in the director's frame; the next one runs by the
    // time the main queue's next job does.
    if (presented) {
        queueAttach(0.0);
    }
}

void ScreenOverlay::attach(const std::shared_ptr<ScreenOverlay>& overlay)
{
    if (!overlay->presented) {
        return;
    }
    const auto scene = Director::getSharedInstance().getRunningScene();
    if (!scene || !scene->isRunning()) {
        overlay->queueAttach(kRetrySeconds);
        return;
    }
    if (overlay->getParent() == scene.get()) {
        return;
    }
    if (overlay->getParent() != nullptr) {
        overlay->removeFromParentAndCleanup(false);
    }
    scene->addChild(overlay, overlay->overlayZ);
}

void ScreenOverlay::queueAttach(double delaySeconds)
{
    if (attachQueued) {
        return;
    }
    attachQueued = true;
    // The job holds the overlay: the scene it leaves may be gone by then.
    auto self = sharedAs<ScreenOverlay>();
    MainQueue::getSharedInstance().asyncAfter(delaySeconds, [self] {
        self->attachQueued = false;
        attach(self);
    });
}

} // namespace quorvane
