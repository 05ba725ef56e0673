#include "story/executors/SetupExecutor.h"

#include <gtest/gtest.h>

#include "StoryPlayerTest.h"
#include "characters/CharacterContext.h"
#include "characters/land/LandGrid.h"
#include "story/executors/SceneData.h"
#include "story/speech/SpeechBubble.h"

namespace quorvane {
namespace {

// Holds the scene after the frames under test.
constexpr const char* kSetupHold = R"({"type": "TimeDelay", "inSeconds": 1000, "isBlocking": true})";

class SetupExecutorTest : public StoryPlayerTest {
protected:
    // frames must be one or more comma-separated JSON objects; the hold is appended as the last
    // entry of the list.
    std::shared_ptr<StoryScene> setUp(const std::string& frames)
    {
        return showStory("SetupScene", "[" + frames + "," + kSetupHold + "]");
    }

    // Keeps creation order, so index 0 is the first character of that class made.
    std::vector<std::shared_ptr<StandInCharacter>> madeOf(const std::string& name) const
    {
        std::vector<std::shared_ptr<StandInCharacter>> result;
        for (const auto& [className, character] : made) {
            if (className == name) {
                result.push_back(character);
            }
        }
        return result;
    }
};

TEST_F(SetupExecutorTest, EntriesAreMadeAndPlacedInOrder)
{
    // Only Dovu is given a grid cell. The other names land at places set by the executor. Bogus,
    // an unknown name, makes nothing.
    auto scene = setUp(R"({"type": "Setup", "characters": [
        {"name": "Dovu", "positionX": 2, "positionY": 3}, {"name": "Dextra"}, {"name": "TikTok"},
        {"name": "Shield"}, {"name": "TeleportLight"}, {"name": "DarkMagician"}, {"name": "WhiteMagician"},
        {"name": "SpeechBubbles"}, {"name": "ImpactSprite"}, {"name": "WarHammer"}, {"name": "Bogus"}]})");
    const auto cast = scene->getSceneData();
    ASSERT_TRUE(cast);
    const auto& land = *scene->getLand();
    struct Placed {
        const char* name;
        Point at;
        double opacity;
    };
    const double w = StandInCharacter::kWidth;
    const double h = StandInCharacter::kHeight;
    const std::vector<Placed> placed = {
        {"Dovu", land.grid2ContentCoord(2, 3), 1.0},
        {"Dextra", land.grid2ContentCoord(5, 3), 1.0},
        {"TikTok", land.grid2ContentCoord(4, 3), 0.0},
        {"Shield", land.grid2ContentCoord(3, 3), 0.0},
        {"TeleportLight", land.grid2ContentCoord(2.5f, -1.0f), 0.0},
        {"DarkMagician", Point{kViewWidth + w, kViewHeight + h}, 1.0},
        {"WhiteMagician", Point{-w / 2.0, kViewHeight + h / 2.0}, 1.0},
    };
    // Every placed character must also be parented to the scene at CharacterZ, have sound effects
    // off, be in the scene context, and not be marked to stop animating.
    for (const Placed& entry : placed) {
        SCOPED_TRACE(entry.name);
        const auto character = cast->getCharacterWithName(entry.name);
        ASSERT_TRUE(character);
        EXPECT_DOUBLE_EQ(character->getPosition().x, entry.at.x);
        EXPECT_DOUBLE_EQ(character->getPosition().y, entry.at.y);
        EXPECT_DOUBLE_EQ(character->getRootNode()->getOpacity(), entry.opacity);
        EXPECT_EQ(character->getRootNode()->getParent(), scene.get());
        EXPECT_EQ(character->getRootNode()->getZOrder(), SetupExecutor::CharacterZ);
        EXPECT_TRUE(character->isSoundEffectDisabled());
        EXPECT_EQ(character->context(), CharacterContextScene);
        EXPECT_FALSE(cast->isAnimationToBeStoppedFor(entry.name));
    }

    // The SpeechBubbles entry makes the shared bubble: centred across, at 0.78 of the view height,
    // tagged, and with a clear icon.
    const auto& bubble = cast->speechBubble();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->getTag(), StoryScene::SpeechBubbleTag);
    EXPECT_DOUBLE_EQ(bubble->getPosition().x, kViewWidth / 2.0);
    EXPECT_DOUBLE_EQ(bubble->getPosition().y, kViewHeight * 0.78);
    EXPECT_DOUBLE_EQ(bubble->getIconSprite()->getOpacity(), 0.0);

    // The ImpactSprite and WarHammer entries give props that are found by sprite name and by scene
    // tag, both at PropZ and starting clear.
    for (const auto& [name, tag] :
         {std::pair{"ImpactIcon", StoryScene::ImpactIconTag}, std::pair{"WarHammer", StoryScene::WarHammerTag}}) {
        SCOPED_TRACE(name);
        const auto sprite = cast->getSpriteWithName(name);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(scene->getChildByTag(tag), sprite);
        EXPECT_EQ(sprite->getZOrder(), SetupExecutor::PropZ);
        EXPECT_DOUBLE_EQ(sprite->getOpacity(), 0.0);
    }
    // An unknown name is skipped without stopping the rest of the list.
    EXPECT_FALSE(cast->getCharacterWithName("Bogus"));
}

TEST_F(SetupExecutorTest, PortalsAreAQuarterOfTheViewHighAndStopAtTheEndOfTheirPositions)
{
    // InputPortals asks for 3 but lists only 2 positions, so 2 are made; OutputPortals with count
    // 0 makes none. With the two singular portals, that gives 4 in all.
    auto scene = setUp(R"({"type": "Setup", "characters": [{"name": "InputPortal"}, {"name": "OutputPortal"},
        {"name": "InputPortals", "count": 3, "positions": [[1, 3, 2], [4, 3, 0.5]]},
        {"name": "OutputPortals", "count": 0, "positions": [[1, 3, 2]]}]})");
    const auto cast = scene->getSceneData();
    const auto portals = madeOf("Portal");
    ASSERT_EQ(portals.size(), 4u);
    const double scale = kViewHeight * SetupExecutor::PortalHeightShare / StandInCharacter::kHeight;
    // Expected states in creation order: 0 for the input portals, 1 for the single output portal.
    const std::vector<int> types = {0, 1, 0, 0};
    for (std::size_t i = 0; i < portals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(portals[i]->state, types[i]);
        EXPECT_DOUBLE_EQ(portals[i]->node->getScale(), scale);
        // The two singular portals start clear, and the positioned ones start visible.
        EXPECT_DOUBLE_EQ(portals[i]->getOpacity(), i < 2 ? 0.0 : 1.0);
    }
    EXPECT_EQ(cast->getCharacterWithName("InputPortal"), portals[0]);
    EXPECT_EQ(cast->getCharacterWithName("OutputPortal"), portals[1]);
    // The last portal comes from [4, 3, 0.5]: cell (4,3), with y raised by 0.5 × 0.0625 of the
    // view height.
    const Point cell = scene->getLand()->grid2ContentCoord(4, 3);
    EXPECT_DOUBLE_EQ(portals[3]->getPosition().x, cell.x);
    EXPECT_DOUBLE_EQ(portals[3]->getPosition().y, cell.y + kViewHeight * 0.5 * 0.0625);
}

TEST_F(SetupExecutorTest, CommandsKeepOrDropTheCastAndARepeatedNameKeepsTheLast)
{
    struct Case {
        const char* label;
        const char* second;
        bool castKept;
    };
    // After a Setup that names Dextra twice, a Terminate command keeps the cast and any other
    // command drops it.
    for (const Case& entry : {Case{"terminate", R"({"type": "Setup", "command": "Terminate"})", true},
                              Case{"other command", R"({"type": "Setup", "command": "Other"})", false}}) {
        SCOPED_TRACE(entry.label);
        // made is cleared so that madeOf counts only this case's characters.
        made.clear();
        auto scene = setUp(std::string(R"({"type": "Setup", "characters": [{"name": "Dextra"}, {"name": "Dextra"}]},)")
                           + entry.second);
        ASSERT_EQ(madeOf("Dextra").size(), 2u);
        if (entry.castKept) {
            ASSERT_TRUE(scene->getSceneData());
            // Both Dextras were made, and the cast keeps the second one under the name.
            EXPECT_EQ(scene->getSceneData()->getCharacterWithName("Dextra"), madeOf("Dextra")[1]);
        } else {
            EXPECT_FALSE(scene->getSceneData());
        }
    }
}

TEST_F(SetupExecutorTest, LeavingTheSceneStopsAndReleasesEveryCharacter)
{
    auto scene = setUp(R"({"type": "Setup", "characters": [{"name": "Dextra"}, {"name": "TikTok"}]})");
    const auto cast = scene->getSceneData();
    // Popping the scene and applying the change runs each character's exit. Each character is then
    // marked to stop animating and counts exactly one exit.
    director().popScene();
    director().applyPendingSceneChange();
    for (const char* name : {"Dextra", "TikTok"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(cast->isAnimationToBeStoppedFor(name));
        EXPECT_EQ(madeOf(name).front()->exits, 1);
    }
}

} // namespace
} // namespace quorvane
