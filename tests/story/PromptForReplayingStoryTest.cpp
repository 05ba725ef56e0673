#include "story/PromptForReplayingStory.h"

#include <gtest/gtest.h>

#include "StoryPlayerTest.h"
#include "characters/CharacterState.h"
#include "platform/engine/Label.h"
#include "platform/engine/Menu.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

class PromptForReplayingStoryTest : public StoryPlayerTest {
protected:
    // Home is run first so that the prompt is pushed rather than run, giving a stack of two.
    // applyPendingSceneChange makes the push take effect before the prompt layer is taken as the
    // scene's first child.
    std::shared_ptr<PromptForReplayingStory> showPrompt()
    {
        // The button image is 192 by 96 pixels; the 96 is the divisor in the scale check below.
        writeWebp("Assets/image/quorvane/buttons/orange.webp", 192, 96);
        director().runWithScene(standInScene("Home", "Home"));
        auto scene = PromptForReplayingStory::scene();
        director().pushScene(scene);
        director().applyPendingSceneChange();
        return std::dynamic_pointer_cast<PromptForReplayingStory>(scene->getChildren().front());
    }

    // Applies any scene change that an action queued, then names the layer of the running scene.
    std::string runningLayer()
    {
        director().applyPendingSceneChange();
        return layerName(director().getRunningScene());
    }

    // Short alias for the completed status, used in addLearner tables.
    const char* C = RecordStatus::COMPLETED;
};

TEST_F(PromptForReplayingStoryTest, ShowsTheMessageTheButtonDextraAndTheLink)
{
    auto prompt = showPrompt();
    ASSERT_TRUE(prompt);
    auto button =
        std::dynamic_pointer_cast<IconWithText>(prompt->getChildByTag(PromptForReplayingStory::ReplayButtonTag));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getString(), "Play Again");
    // The icon sits at half the view width and a third of its height, scaled so its 96-pixel image
    // is 0.9 of a fifth of the view high.
    EXPECT_DOUBLE_EQ(button->getIconPosition().x, kViewWidth / 2.0);
    EXPECT_DOUBLE_EQ(button->getIconPosition().y, kViewHeight / 3.0);
    EXPECT_DOUBLE_EQ(button->getIconSprite()->getScaleY(), kViewHeight / 5.0 / 96.0 * 0.9);

    auto header = std::dynamic_pointer_cast<Label>(prompt->getChildByTag(PromptForReplayingStory::HeaderTag));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->getString(), "Replay Story?");
    auto message = std::dynamic_pointer_cast<Label>(prompt->getChildByTag(PromptForReplayingStory::MessageTag));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getString(), "You completed the story!\n\nWant to play it again?");

    // made records each character the scene creates, by class name; exactly one, Dextra, is
    // expected.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].first, "Dextra");
    EXPECT_EQ(made[0].second->state, CharacterState::Happy) << "Dextra is free at the end, not tied up";
    EXPECT_GT(made[0].second->getPosition().x, message->getPosition().x) << "to the right of the message";

    // The link sits in its box: low on the right, in view coordinates.
    const Rect frame = prompt->linkFrame();
    // The origin is at 3.8/5 of the view width and 4/5 of its height.
    EXPECT_DOUBLE_EQ(frame.origin.x, kViewWidth * 3.8 / 5.0);
    EXPECT_DOUBLE_EQ(frame.origin.y, kViewHeight * 4.0 / 5.0);
    EXPECT_TRUE(prompt->getChildByTag(PromptForReplayingStory::LinkTag));
}

TEST_F(PromptForReplayingStoryTest, PlayAgainStartsTheStoryOver)
{
    addLearner({{kCapture, C}, {kEncounter, C}, {kEnd, C}});
    auto prompt = showPrompt();
    // Replaying sets the first scene in progress and the later ones to not started, and the new
    // scene takes the prompt's place, so the depth stays 2.
    prompt->onReplayStory();
    EXPECT_EQ(runningLayer(), "DextraCaptureScene");
    EXPECT_EQ(statusOf(kCapture), RecordStatus::IN_PROGRESS);
    EXPECT_EQ(statusOf(kEncounter), RecordStatus::NOT_STARTED);
    EXPECT_EQ(statusOf(kEnd), RecordStatus::NOT_STARTED);
    EXPECT_EQ(director().getSceneStackDepth(), 2u);
}

TEST_F(PromptForReplayingStoryTest, TheLinkOpensTheCurrentRowOrTheBoard)
{
    addLearner({{kCapture, C}, {kEnd, C}});
    // With the end scene complete, the link opens the story end scene inside a VortleScene and
    // leaves that scene's status as completed.
    showPrompt()->onPlayPracticeModeClicked();
    EXPECT_EQ(runningLayer(), StoryController::StoryEndSceneName);
    EXPECT_EQ(director().getRunningScene()->getName(), "VortleScene");
    EXPECT_EQ(statusOf(kEnd), C);
    EXPECT_EQ(director().getSceneStackDepth(), 2u);

    // Once the session is terminated, the link opens the board scene instead.
    Session::getSharedInstance().terminateSession();
    showPrompt()->onPlayPracticeModeClicked();
    EXPECT_EQ(runningLayer(), StoryController::BoardSceneName);
    EXPECT_EQ(director().getRunningScene()->getName(), "VortleScene");
}

} // namespace
} // namespace quorvane
