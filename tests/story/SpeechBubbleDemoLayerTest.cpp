/*
 * Checks the demo screen registered under SpeechBubbleDemoLayer::ScreenName. After all story
 * screens are registered, it is created through the screen registry and run for one second. It
 * must then show a left-down speaker bubble and a narrator bubble with their set lines, both done
 * speaking and fully shown.
 */
#include "story/SpeechBubbleDemoLayer.h"

#include <gtest/gtest.h>

#include "StoryTest.h"
#include "platform/engine/Label.h"
#include "story/StoryRegistration.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {
namespace {

class SpeechBubbleDemoLayerTest : public StoryTest {};

TEST_F(SpeechBubbleDemoLayerTest, TheDemoScreenShowsASpeakerWithItsBubbleAndANarrator)
{
    // The background image is written at 200 by 150 before the screen is created, so the layer has
    // a picture to load.
    writeWebp(SpeechBubbleDemoLayer::BackgroundImage, 200, 150);
    StoryRegistration::registerAll();
    auto scene = ScreenRegistry::registry.create(SpeechBubbleDemoLayer::ScreenName);
    ASSERT_NE(scene, nullptr);
    director().runWithScene(scene);
    // One second of steps lets both bubbles finish their reveal and reach full opacity.
    step(1.0);

    auto layer = std::dynamic_pointer_cast<SpeechBubbleDemoLayer>(scene->getChildren().front());
    ASSERT_NE(layer, nullptr);
    const auto& speaking = layer->getSpeakerBubble();
    const auto& narrating = layer->getNarratorBubble();
    ASSERT_NE(speaking, nullptr);
    ASSERT_NE(narrating, nullptr);
    EXPECT_EQ(speaking->getSpeechStrategy().getDirection(), SpeechDirectionLeftDown);
    EXPECT_EQ(speaking->getText(), SpeechBubbleDemoLayer::SpeakerLine);
    EXPECT_EQ(narrating->getSpeechStrategy().getDirection(), SpeechDirectionNarrate);
    EXPECT_EQ(narrating->getText(), SpeechBubbleDemoLayer::NarratorLine);

    // The speaker's bubble stands up and to the right of it, both bubbles shown in full.
    const Point speaker = layer->getSpeaker()->getPosition();
    const Point bubble = speaking->getIconSprite()->getPosition();
    EXPECT_GT(bubble.x, speaker.x);
    EXPECT_GT(bubble.y, speaker.y);
    // The tap labels are checked too, since a finished speech shows its tap label at full opacity.
    for (const auto& shown : {speaking, narrating}) {
        EXPECT_TRUE(shown->hasFinishedSpeaking());
        EXPECT_EQ(shown->getIconSprite()->getOpacity(), 1.0);
        EXPECT_EQ(shown->getTapToContinue()->getOpacity(), 1.0);
    }
}

} // namespace
} // namespace quorvane
