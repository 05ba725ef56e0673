/*
 * Checks that registering the shell's screens makes the demo screen creatable by its name, while
 * an unknown name gives null. After a short run the screen's layer should hold the background, the
 * pause, exit and OK buttons, a popup, and a flash message showing the demo text. Dismissing
 * empties the popup list, and a few more seconds clear the flash sprites.
 */
#include "shell/screens/ShellDemoLayer.h"

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "shell/startup/ShellServices.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

class ShellDemoLayerTest : public ShellTest {};

TEST_F(ShellDemoLayerTest, TheDemoScreenIsFoundByNameAndShowsItsWidgets)
{
    // The background and the banner under allWorlds are written before the screens are registered,
    // so the layer finds real pictures of known sizes.
    writeWebp(ShellDemoLayer::BackgroundImage, 200, 150);
    const std::filesystem::path banner =
        bundle / "Assets/image/quorvane/allWorlds/backgrounds/flashMessageBackground.png";
    std::filesystem::create_directories(banner.parent_path());
    ASSERT_TRUE(Image(128, 96, Color::fromBytes(230, 80, 90)).savePng(banner));

    ShellServices::registerScreens();
    auto& registry = ScreenRegistry::registry;
    EXPECT_EQ(registry.create("NoSuchScreen"), nullptr);
    ASSERT_TRUE(registry.contains(ShellDemoLayer::ScreenName));
    auto scene = registry.create(ShellDemoLayer::ScreenName);
    ASSERT_NE(scene, nullptr);
    director().runWithScene(scene);
    // Advancing the fixture's manual clock lets the entered scene run before its children are
    // inspected.
    step(0.3);

    // The layer must be the scene's first child; the cast gives null for any other node type,
    // which the next assertion catches.
    auto layer = std::dynamic_pointer_cast<ShellDemoLayer>(scene->getChildren().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getName(), ShellDemoLayer::ScreenName);
    EXPECT_NE(layer->getChildByTag(QuorvaneLayerBase::BackgroundTag), nullptr);
    EXPECT_NE(layer->getChildByTag(QuorvaneLayerBase::PauseButtonTag), nullptr);
    EXPECT_NE(layer->getChildByTag(QuorvaneLayerBase::ExitButtonTag), nullptr);
    EXPECT_NE(layer->getChildByTag(QuorvaneActLayerBase::OkButtonTag), nullptr);
    EXPECT_FALSE(layer->getPopupCtrls().empty());
    ASSERT_NE(layer->getFlashMessage(), nullptr);
    EXPECT_EQ(layer->getFlashMessage()->getLabel()->getString(), ShellDemoLayer::FlashText);

    // "Go!" closes the popup, and the flash clears itself.
    layer->_dismissButtonClicked_(nullptr);
    EXPECT_TRUE(layer->getPopupCtrls().empty());
    // Five seconds on the manual clock is the time allowed for the flash message to remove its own
    // sprites.
    step(5.0);
    EXPECT_TRUE(layer->getFlashSprites().empty());
}

} // namespace
} // namespace quorvane
