/*
 * Tests the base layer's shared screen behaviour: button placement, scale and delayed appearance
 * per device profile, background fitting modes, the pause panel and its resume, restart and quit
 * paths, exit handling, logging on enter and exit, intro music, and saving and restoring touch
 * switches. Each test builds a running scene through the fixture, adds a subclass whose overrides
 * the test flips, and drives time with step() so delayed calls fire. The pause panel is added to
 * the scene, not the layer, so the fixture's helpers look for it among the scene's children by
 * PausePanelTag.
 */
#include "shell/screens/QuorvaneLayerBase.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "platform/engine/RunLoop.h"
#include "shell/screens/PausePanelStandIn.h"
#include "shell/widgets/IconWithText.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

constexpr const char* kWideBackground = "Assets/image/quorvane/backgrounds/wide.webp";

// Subclass whose three overrides are driven by public fields: pausesAtOnce decides whether pausing
// stops the director, handlesExit decides whether the exit tap is taken by the subclass, and
// uiControlsRemoved counts removeUIViewControls calls so a test can check the pause path ran it
// exactly once.
class TestLayer : public QuorvaneLayerBase {
public:
    bool pausesAtOnce = true;
    bool handlesExit = false;
    int uiControlsRemoved = 0;

    bool shouldPauseImmediately() const override { return pausesAtOnce; }
    bool isExitButtonHandled() override { return handlesExit; }
    void removeUIViewControls() override { ++uiControlsRemoved; }
};

// The scene field is set by showLayer or by a test directly, and the helpers below read it, so
// showLayer (or an equal setup) must run before panelsOpen or panel.
class QuorvaneLayerBaseTest : public ShellTest {
protected:
    // A running scene holding a new layer named "demo".
    std::shared_ptr<TestLayer> showLayer()
    {
        scene = runScene();
        auto layer = std::make_shared<TestLayer>();
        layer->setName("demo");
        scene->addChild(layer);
        return layer;
    }

    // Counts scene children carrying PausePanelTag, so a second panel added by a repeated pause
    // would show up as 2 even though getChildByTag returns only one.
    std::size_t panelsOpen() const
    {
        std::size_t count = 0;
        for (const auto& child : scene->getChildren()) {
            count += child->getTag() == QuorvaneLayerBase::PausePanelTag ? 1 : 0;
        }
        return count;
    }

    // The cast yields null when the scene holds no panel or when an installed factory built a node
    // of another class, as in AnInstalledPanelFactoryIsUsed, which therefore looks the panel up by
    // tag instead.
    std::shared_ptr<PausePanelStandIn> panel() const
    {
        return std::dynamic_pointer_cast<PausePanelStandIn>(scene->getChildByTag(QuorvaneLayerBase::PausePanelTag));
    }

    std::shared_ptr<SceneNode> scene;
};

TEST_F(QuorvaneLayerBaseTest, ButtonPlacementAndBackgroundModesForTabletAndPhone)
{
    struct Case {
        const char* device;
        DeviceProfile profile;
        double pauseScale;
        Point pauseAt;
        int exitFontSize;
        double exitIconScale;
        // The word's centre under the picture: half its height, then 13/768 of the view.
        double exitLabelOffset;
        double handScale;
        int top, bottom;
        // Background scales (x, y) for modes 2, 3, 4 and 1, of a 200 x 100 picture.
        std::vector<std::pair<double, double>> backgrounds;
    };
    // Worked numbers: the tablet view is 768 high and the phone one 640, so the tablet hand scale
    // is 768 / 7.5 / 120 = 0.8533 and the phone's 0.7111. The tablet label offset is -768 / 12 / 2
    // - 13 = -45. The pause buttons sit 48 and 50 from the left and from the top: 768 - 48 = 720
    // and 640 - 50 = 590.
    const std::vector<Case> cases{
        {"tablet",
         DeviceProfile::tablet(),
         0.768,
         {48, 720},
         24,
         0.5,
         -768.0 / 12 / 2 - 13.0,
         768 / 7.5 / 120,
         64,
         4,
         {{7.68, 7.68}, {5.12, 7.68}, {5.12, 5.12}, {1, 1}}},
        {"phone",
         DeviceProfile::phone(2.0),
         0.8,
         {50, 590},
         15,
         640.0 / 9 / 128,
         -640.0 / 9 / 2 + 640 * -13.0 / 768,
         640 / 7.5 / 120,
         53,
         3,
         {{6.4, 6.4}, {5.68, 6.4}, {5.68, 5.68}, {1, 1}}},
    };
    // Each case sets the device profile before showLayer, so the new scene and layer are sized for
    // that profile; the scene from the previous case is replaced in the fixture field.
    for (const Case& c : cases) {
        DeviceProfile::setCurrent(c.profile);
        auto layer = showLayer();
        auto pause = layer->setupPauseButton();
        EXPECT_EQ(layer->getChildByTag(QuorvaneLayerBase::PauseButtonTag), pause) << c.device;
        EXPECT_EQ(pause->getZOrder(), QuorvaneLayerBase::ButtonZ) << c.device;
        EXPECT_NEAR(pause->getScale(), c.pauseScale, 1e-9) << c.device;
        EXPECT_NEAR(pause->getPosition().x, c.pauseAt.x, 1e-9) << c.device;
        EXPECT_NEAR(pause->getPosition().y, c.pauseAt.y, 1e-9) << c.device;
        EXPECT_DOUBLE_EQ(pause->getBackground()->getOpacity(), 0.5) << c.device;

        auto hand = layer->setupHandButton(200);
        EXPECT_EQ(hand->getTag(), QuorvaneLayerBase::HandButtonTag);
        EXPECT_NEAR(hand->getScale(), c.handScale, 1e-9) << c.device;
        EXPECT_NEAR(hand->getPosition().x, 40 * c.handScale, 1e-9) << c.device;
        EXPECT_DOUBLE_EQ(hand->getOpacity(), 0.4) << c.device;

        // The exit button is added by a delayed call: 0.2 seconds is too early, and the further
        // 0.1 takes the clock past the quarter second so it exists.
        layer->addExitButton(Point{900, 80});
        step(0.2);
        EXPECT_EQ(layer->getChildByTag(QuorvaneLayerBase::ExitButtonTag), nullptr) << "added a quarter second later";
        step(0.1);
        auto exit = std::dynamic_pointer_cast<IconWithText>(layer->getChildByTag(QuorvaneLayerBase::ExitButtonTag));
        ASSERT_NE(exit, nullptr) << c.device;
        EXPECT_EQ(exit->getZOrder(), QuorvaneLayerBase::ExitButtonZ);
        EXPECT_EQ(exit->getString(), "Exit");
        EXPECT_EQ(exit->getFontSize(), c.exitFontSize) << c.device;
        EXPECT_NEAR(exit->getIconSprite()->getScale(), c.exitIconScale, 1e-9) << c.device;
        EXPECT_NEAR(exit->getLabel()->getPosition().y, 80 + c.exitLabelOffset, 1e-9) << c.device;
        EXPECT_DOUBLE_EQ(exit->getLabel()->getOpacity(), 0.8);

        EXPECT_EQ(layer->topOverhead(), c.top) << c.device;
        EXPECT_EQ(layer->bottomOverhead(), c.bottom) << c.device;

        // Modes run in the order matching the backgrounds vector. On the tablet, 7.68 = 768 / 100
        // fits the height and 5.12 = 1024 / 200 fits the width, so mode 2 scales both by height,
        // mode 3 stretches each axis to its side, mode 4 scales both by width and mode 1 leaves
        // the picture unscaled.
        const int modes[] = {2, 3, 4, 1};
        for (std::size_t i = 0; i < c.backgrounds.size(); ++i) {
            layer->setupBackground(kWideBackground, modes[i]);
            const auto& background = layer->getBackground();
            EXPECT_NEAR(background->getScaleX(), c.backgrounds[i].first, 1e-9) << c.device << " mode " << modes[i];
            EXPECT_NEAR(background->getScaleY(), c.backgrounds[i].second, 1e-9) << c.device << " mode " << modes[i];
            EXPECT_EQ(layer->getChildByTag(QuorvaneLayerBase::BackgroundTag), background);
            EXPECT_EQ(background->getPosition(),
                      (Point{layer->getWinSize().width / 2, layer->getWinSize().height / 2}));
        }
        // Four setupBackground calls ran above, yet only one BackgroundTag child may remain,
        // showing each call removes the previous background.
        std::size_t backgrounds = 0;
        for (const auto& child : layer->getChildren()) {
            backgrounds += child->getTag() == QuorvaneLayerBase::BackgroundTag ? 1 : 0;
        }
        EXPECT_EQ(backgrounds, 1u) << "a new background replaces the old one";
    }
}

TEST_F(QuorvaneLayerBaseTest, PauseOpensOnePanelAndResumeRestoresTheTouchSwitch)
{
    auto layer = showLayer();
    auto pause = layer->setupPauseButton();
    // Touches are switched off before pausing so the resume below can show it restores the earlier
    // state rather than just turning touches on.
    layer->setUserInteractionEnabled(false);

    pause->triggerAction();
    EXPECT_TRUE(director().isPaused());
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->getZOrder(), QuorvaneLayerBase::PausePanelZ);
    EXPECT_FALSE(layer->isUserInteractionEnabled());
    EXPECT_EQ(layer->uiControlsRemoved, 1);

    // A second trigger while the panel is open must not add another panel.
    pause->triggerAction();
    EXPECT_EQ(panelsOpen(), 1u);

    panel()->getResumeButton()->triggerAction();
    EXPECT_EQ(panelsOpen(), 0u);
    EXPECT_FALSE(director().isPaused());
    EXPECT_FALSE(layer->isUserInteractionEnabled()) << "touches stay off as they were before the pause";

    // The reverse case: touches on before the pause are turned off while paused and come back on
    // after resume.
    layer->setUserInteractionEnabled(true);
    pause->triggerAction();
    EXPECT_FALSE(layer->isUserInteractionEnabled());
    panel()->getResumeButton()->triggerAction();
    EXPECT_TRUE(layer->isUserInteractionEnabled());
}

TEST_F(QuorvaneLayerBaseTest, PauseIsIgnoredForAHiddenButtonAndOpensOnceWithoutPausingTheStory)
{
    auto layer = showLayer();
    auto pause = layer->setupPauseButton();
    // A fully transparent pause button counts as hidden, so its action opens nothing.
    pause->setOpacity(0.0);
    pause->triggerAction();
    EXPECT_EQ(panelsOpen(), 0u);

    pause->setOpacity(1.0);
    // With pausesAtOnce false the panel still opens but the director keeps running; the double
    // trigger checks that neither a second panel nor a second removeUIViewControls call follows.
    layer->pausesAtOnce = false;
    pause->triggerAction();
    pause->triggerAction();
    EXPECT_FALSE(director().isPaused());
    EXPECT_EQ(panelsOpen(), 1u);
    EXPECT_EQ(layer->uiControlsRemoved, 1);
}

TEST_F(QuorvaneLayerBaseTest, QuitPopsTheSceneAndRestartAsksTheRestarter)
{
    // A first scene runs and the test scene is pushed over it, so a quit that pops the scene can
    // be seen returning to first.
    auto first = runScene();
    auto layer = std::make_shared<TestLayer>();
    layer->setName("board");
    scene = SceneNode::create();
    scene->addChild(layer);
    director().pushScene(scene);
    step(kFrame);
    ASSERT_EQ(director().getRunningScene(), scene);

    std::vector<std::string> restarted;
    // The restarter gets the layer's name, here "board", which the vector then holds once.
    QuorvaneLayerBase::sceneRestarter.install([&restarted](const std::string& name) { restarted.push_back(name); });
    auto pause = layer->setupPauseButton();
    pause->triggerAction();
    // Restart is called with a null sender, and it must unpause the director as well as ask the
    // restarter.
    layer->onRestartClicked(nullptr);
    EXPECT_FALSE(director().isPaused());
    EXPECT_EQ(restarted, std::vector<std::string>{"board"});

    pause->triggerAction();
    ASSERT_NE(panel(), nullptr);
    panel()->getQuitButton()->triggerAction();
    EXPECT_FALSE(director().isPaused());
    // The pop is checked only after a frame step, when the director has switched the running
    // scene.
    step(kFrame);
    EXPECT_EQ(director().getRunningScene(), first);
}

TEST_F(QuorvaneLayerBaseTest, AnInstalledPanelFactoryIsUsed)
{
    PausePanelCallbacks received;
    // The factory records the callbacks it is given and returns a plain Node, so the layer uses
    // whatever node the factory builds, tagged as the panel.
    PausePanelFactory::slot.install([&received](const PausePanelCallbacks& callbacks) {
        received = callbacks;
        return Node::create();
    });
    auto layer = showLayer();
    layer->setupPauseButton()->triggerAction();
    ASSERT_NE(scene->getChildByTag(QuorvaneLayerBase::PausePanelTag), nullptr);
    EXPECT_EQ(received.mode, PausePanelCallbacks::PauseMode);
    ASSERT_TRUE(received.onSound);
    // One call to onSound switches sound from on to off in the shared utility, and onResume then
    // removes the panel node from the scene.
    received.onSound(nullptr);
    EXPECT_FALSE(QuorvaneCocosUtil::getSharedInstance().isSoundEnabled());
    received.onResume(nullptr);
    EXPECT_EQ(scene->getChildByTag(QuorvaneLayerBase::PausePanelTag), nullptr);
}

TEST_F(QuorvaneLayerBaseTest, ExitButtonPopsTheSceneUnlessASubclassHandlesIt)
{
    auto first = runScene();
    scene = SceneNode::create();
    auto layer = std::make_shared<TestLayer>();
    scene->addChild(layer);
    director().pushScene(scene);
    step(kFrame);
    layer->addExitButton(Point{100, 100});
    // Stepping 0.3 seconds lets the delayed exit button appear before it is tapped.
    step(0.3);

    layer->handlesExit = true;
    // Touches go through the dispatcher in UI coordinates, converted from the button's scene
    // point, so the tap lands on the real button; a new touch id is used for each tap.
    director().getTouchDispatcher().touchBegan(1, director().convertToUI(Point{100, 100}));
    director().getTouchDispatcher().touchEnded(1, director().convertToUI(Point{100, 100}));
    step(kFrame);
    EXPECT_EQ(director().getRunningScene(), scene);

    layer->handlesExit = false;
    director().getTouchDispatcher().touchBegan(2, director().convertToUI(Point{100, 100}));
    director().getTouchDispatcher().touchEnded(2, director().convertToUI(Point{100, 100}));
    step(kFrame);
    EXPECT_EQ(director().getRunningScene(), first);
    // When the subclass does not handle exit, the scene is popped and the layer is detached from
    // its parent.
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(QuorvaneLayerBaseTest, EnterAndExitAreLoggedAndExitEmptiesTheLayerAndItsDelayedCalls)
{
    test::LogCapture log;
    auto layer = showLayer();
    layer->setupPauseButton();
    layer->addExitButton(Point{100, 100});
    // The exit button's delayed call is the single pending call registered for this layer.
    EXPECT_EQ(RunLoop::getSharedInstance().getPendingCount(layer), 1u);

    // Removing the layer runs its exit path, which removes all children and cancels its pending
    // calls; stepping 0.5 seconds, past the button's delay, shows the cancelled call never adds
    // the button.
    scene->removeChild(layer);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(RunLoop::getSharedInstance().getPendingCount(layer), 0u);
    step(0.5);
    EXPECT_EQ(layer->getChildrenCount(), 0u) << "the exit button never comes back";

    const auto lines = log.lines();
    // The log lines give the class name and the name set by showLayer.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ENTERING the scene: TestLayer with name: demo"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "EXITING the scene: TestLayer with name: demo"), lines.end());
}

TEST_F(QuorvaneLayerBaseTest, IntroMusicStartsOnceAndStopsOnlyWhatItStarted)
{
    test::writeWav(bundle / "Assets/audio/music/happy/A_Proper_Afternoon.wav", 1.0);
    auto layer = showLayer();
    layer->playBackgroundMusic("Assets/audio/music/first.wav");
    // Stopping the intro while other music plays must leave that music playing.
    layer->stopIntroMusic();
    EXPECT_TRUE(silentAudio().currentMusic().has_value()) << "no intro was playing";

    layer->stopBackgroundMusic();
    layer->playIntroMusic();
    // The volume is changed between two playIntroMusic calls; if the second call restarted the
    // track the test would see a different volume, so 0.3 shows it was left running.
    AudioEngine::getSharedInstance().setBackgroundVolume(0.3);
    layer->playIntroMusic();
    EXPECT_TRUE(QuorvaneLayerBase::isIntroMusicPlaying());
    EXPECT_EQ(layer->getBackgroundMusic(), std::string(QuorvaneLayerBase::IntroMusic));
    EXPECT_DOUBLE_EQ(AudioEngine::getSharedInstance().backgroundVolume(), 0.3) << "not started again";
    layer->stopIntroMusic();
    EXPECT_FALSE(silentAudio().currentMusic().has_value());
    EXPECT_FALSE(QuorvaneLayerBase::isIntroMusicPlaying());
}

TEST_F(QuorvaneLayerBaseTest, TouchesSwitchedOffForASubtreeComeBackOnlyWhereTheyWereOn)
{
    auto layer = showLayer();
    auto root = Node::create();
    auto on = Node::create();
    auto off = Node::create();
    auto deep = Node::create();
    root->setUserInteractionEnabled(true);
    on->setUserInteractionEnabled(true);
    deep->setUserInteractionEnabled(true);
    root->addChild(on);
    root->addChild(off);
    off->addChild(deep);
    layer->addChild(root);

    // disableTouches turns off every node in the subtree and remembers which were on;
    // reEnableDisabledTouches turns back on only those, so off stays off while deep, which was on
    // beneath it, returns.
    layer->disableTouches(*root);
    for (const auto& node : {root, on, off, deep}) {
        EXPECT_FALSE(node->isUserInteractionEnabled());
    }
    layer->reEnableDisabledTouches();
    EXPECT_TRUE(root->isUserInteractionEnabled());
    EXPECT_TRUE(on->isUserInteractionEnabled());
    EXPECT_FALSE(off->isUserInteractionEnabled());
    EXPECT_TRUE(deep->isUserInteractionEnabled());

    auto small = Node::create();
    small->setContentSize(Size{10, 40});
    // A 10 x 40 node with a 60 minimum reports an expansion of 20, which matches 60 less its 40
    // side.
    layer->setMinimumTouchSizeFor(*small, 60);
    EXPECT_DOUBLE_EQ(small->getHitAreaExpansion(), 20);
}

} // namespace
} // namespace quorvane
