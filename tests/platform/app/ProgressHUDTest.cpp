// The text-only message box: placement, replacing, and the delayed hide
// that runs while the director is paused.
#include <gtest/gtest.h>

#include "platform/app/ProgressHUD.h"
#include "platform/engine/Button.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

// Each test starts with a running scene, so that show() has a parent to attach the box to.
class ProgressHUDTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
    }

    std::shared_ptr<SceneNode> scene;
};

TEST_F(ProgressHUDTest, NoticeShowsOverTheSceneAndHidesAfterItsDelayEvenWhilePaused)
{
    auto hud = ProgressHUD::create("Device info copied");
    hud->setMargin(10);
    hud->setYOffset(150);
    hud->show();
    ASSERT_EQ(hud->getParent(), scene.get());
    EXPECT_EQ(hud->getZOrder(), ProgressHUD::kZOrder);
    EXPECT_EQ(hud->getLabelText(), "Device info copied");

    // The hide is due at 2.0 seconds and the director is paused right after. Stepping 1.9 and then
    // 0.2 seconds brackets that deadline, so the box must still show at 1.9 and be detached by
    // 2.1. That holds only if the delayed hide runs on a clock that pausing does not stop.
    hud->hideAfterDelay(2.0);
    director().pause();
    step(1.9);
    EXPECT_TRUE(hud->isShowing());
    step(0.2);
    EXPECT_FALSE(hud->isShowing());
    EXPECT_EQ(hud->getParent(), nullptr);
}

TEST_F(ProgressHUDTest, HidingEarlyCancelsTheDelayedHideOfALaterShow)
{
    auto hud = ProgressHUD::create("Ready..");
    hud->show();
    hud->hideAfterDelay(1.0);
    // This early hide must drop the pending 1.0-second hide; otherwise the 1.5-second step would
    // take down the second show.
    hud->hide();
    hud->setLabelText("Set..");
    hud->show();
    step(1.5);
    EXPECT_TRUE(hud->isShowing());
    EXPECT_EQ(hud->getLabelText(), "Set..");
}

TEST_F(ProgressHUDTest, TouchesOnTheBoxReachTheScreenBelow)
{
    int presses = 0;
    auto below = Button::create("", SpriteFrame::create(Texture2D::create(Image(200, 200, Color::white()))));
    below->setPosition(Point{512, 384});
    below->setCallback([&](Button&) { ++presses; });
    scene->addChild(below);
    auto hud = ProgressHUD::create("Opponent disconnected");
    hud->show();

    // The button and the box share one scene point, converted for the dispatcher; a single press
    // shows the box let the touch through.
    const Point at = director().convertToUI(Point{512, 384});
    director().getTouchDispatcher().touchBegan(1, at);
    director().getTouchDispatcher().touchEnded(1, at);
    EXPECT_EQ(presses, 1);
}

} // namespace
} // namespace quorvane
