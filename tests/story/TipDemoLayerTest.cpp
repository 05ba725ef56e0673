/*
 * Checks that the tip demo screen, created by name through the screen registry after the story
 * registrations, opens with the scene's first speech bubble text, no overlay, every floating
 * candy's label hidden and a prompt label present. It writes a background image and copies the
 * scene's tips file from the source tree into the test bundle before creating the screen.
 */
#include "story/TipDemoLayer.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "StoryTest.h"
#include "platform/engine/Label.h"
#include "story/StoryRegistration.h"
#include "story/tips/TipDataBuilder.h"

namespace quorvane {
namespace {

class TipDemoLayerTest : public StoryTest {};

TEST_F(TipDemoLayerTest, TheDemoScreenOpensWithTheFirstExplanationOverTheBoardWithTheSumsHidden)
{
    writeWebp(TipDemoLayer::BackgroundImage, 200, 150);
    // Two directories above the fixtures directory is the source root, whose bundle holds the tips
    // file the game ships.
    const auto tips = std::filesystem::path(QUORVANE_TEST_FIXTURES).parent_path().parent_path() / "bundle"
        / TipDataBuilder::tipsPath("VortleScene");
    const auto copy = bundle / TipDataBuilder::tipsPath("VortleScene");
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(tips, copy);
    StoryRegistration::registerAll();
    auto scene = ScreenRegistry::registry.create(TipDemoLayer::ScreenName);
    ASSERT_NE(scene, nullptr);
    director().runWithScene(scene);
    // One second on the clock lets the first tip come up before anything is checked.
    step(1.0);

    auto layer = std::dynamic_pointer_cast<TipDemoLayer>(scene->getChildren().front());
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->speechBubble(), nullptr);
    EXPECT_EQ(layer->speechBubble()->getText(),
              "Hello! Your monster is hungry for candies. Let's find the right ones together!");
    // The layer's overlay is expected to be gone once the first bubble shows.
    EXPECT_EQ(layer->getOverlay(), nullptr) << "the bubble took the overlay away";
    ASSERT_FALSE(layer->floatingSprites().empty());
    for (const auto& candy : layer->floatingSprites()) {
        EXPECT_FALSE(candy->getLabel()->isVisible());
    }
    ASSERT_NE(layer->promptLabel(), nullptr);
}

} // namespace
} // namespace quorvane
