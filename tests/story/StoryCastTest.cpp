// The real roster on the story stage: characters made by class name in a
// pose (the roster's own state factories apply the state, classes without
// one come in their default state, a story factory comes first, an unknown
// class gives nothing), and skeletons measured by what they show when the
// set-up and the appear and disappear frames place them.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "StoryContentTest.h"
#include "characters/GameController.h"
#include "characters/roster/Dextra.h"
#include "characters/roster/Dovu.h"
#include "platform/skeleton/SkeletonNode.h"
#include "story/StoryCharacterFactory.h"
#include "story/StoryScene.h"
#include "story/executors/SceneData.h"

namespace quorvane {
namespace {

// Adds two helpers to the story fixture: play stages one scene's frames over the build's art, and
// shownBox measures a named character's skeleton in that scene.
class StoryCastTest : public StoryContentTest {
protected:
    // Plays the frames in a bundle of the build's art and this scene file.
    std::shared_ptr<StoryScene> play(const std::string& frames)
    {
        namespace fs = std::filesystem;
        // The mixed bundle lives in the test's temporary directory, and its storyScenes folder
        // holds only the file this helper writes.
        const fs::path mixed = temporaryDirectory() / "mixed";
        fs::create_directories(mixed / "Assets/json/storyScenes");
        // Each top-level entry of the built bundle's Assets folder except json is linked, not
        // copied, so the skeletons and land art are the real ones while the json folder stays the
        // test's own.
        for (const auto& entry : fs::directory_iterator(builtBundle() / "Assets")) {
            if (entry.path().filename() != "json") {
                fs::create_directory_symlink(entry.path(), mixed / "Assets" / entry.path().filename());
            }
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the bundle root moves and the scene reads the file.
        std::ofstream(mixed / "Assets/json/storyScenes/CastScene.json") << frames;
        FileLocations::setBundleRoot(mixed);
        // A plain scene runs first so that the story scene is pushed onto a stack, and applying
        // the pending change makes that push take effect before play returns.
        director().runWithScene(SceneNode::create());
        auto scene = StoryScene::scene("CastScene");
        director().pushScene(scene);
        director().applyPendingSceneChange();
        // The story layer is the engine scene's first child; the cast gives null if that child is
        // not a StoryScene, which the tests check before use.
        return std::dynamic_pointer_cast<StoryScene>(scene->getChildren().front());
    }

    static Rect shownBox(const StoryScene& scene, const std::string& name)
    {
        const auto character = scene.getSceneData()->getCharacterWithName(name);
        // A missing character or a root that is not a skeleton both give an empty Rect, so size
        // checks fail rather than dereference null.
        const auto skeleton = character ? std::dynamic_pointer_cast<SkeletonNode>(character->getRootNode()) : nullptr;
        return skeleton ? skeleton->boundingBox() : Rect{};
    }
};

TEST_F(StoryCastTest, TheMagiciansWaitOutsideTheViewAndComeIntoItsTopCorners)
{
    // Both appear frames block for a second after a one-second delay, so they end three seconds
    // in, and the last delay keeps the scene running while the test checks it.
    auto scene = play(R"([{"type": "Setup", "characters": [{"name": "DarkMagician"}, {"name": "WhiteMagician"},
        {"name": "InputPortal"}]},
        {"type": "TimeDelay", "inSeconds": 1, "isBlocking": true},
        {"type": "AppearFromRightAnimation", "character": "DarkMagician", "inSeconds": 1, "isBlocking": true},
        {"type": "AppearFromLeftAnimation", "character": "WhiteMagician", "inSeconds": 1, "isBlocking": true},
        {"type": "TimeDelay", "inSeconds": 1000, "isBlocking": true}])");
    ASSERT_TRUE(scene && scene->getSceneData());
    const Size view = director().getWinSize();
    // Measured before any step, the magicians are still in their set-up places: DarkMagician's
    // left edge at the right border and WhiteMagician's right edge at the left border, each within
    // one point.
    const Rect darkAtStart = shownBox(*scene, "DarkMagician");
    const Rect whiteAtStart = shownBox(*scene, "WhiteMagician");
    ASSERT_GT(darkAtStart.size.height, view.height / 5.0) << "a skeleton is measured by what it shows";
    EXPECT_GE(darkAtStart.origin.x, view.width - 1.0);
    EXPECT_LE(whiteAtStart.origin.x + whiteAtStart.size.width, 1.0);
    // Every portal is a quarter of the view high.
    const auto portal = scene->getSceneData()->getCharacterWithName("InputPortal");
    ASSERT_TRUE(portal);
    const auto portalNode = std::dynamic_pointer_cast<SkeletonNode>(portal->getRootNode());
    ASSERT_TRUE(portalNode);
    // The tolerance is a fiftieth of the view; for a view 1000 high the portal must be 250 ± 20.
    EXPECT_NEAR(portalNode->boundingBox().size.height, view.height / 4.0, view.height / 50.0);

    // Four seconds covers the three seconds of blocking frames with one to spare.
    step(4.0);
    const Rect dark = shownBox(*scene, "DarkMagician");
    const Rect white = shownBox(*scene, "WhiteMagician");
    for (const auto& [name, box] : {std::pair{"DarkMagician", dark}, std::pair{"WhiteMagician", white}}) {
        SCOPED_TRACE(name);
        // Each final box may overrun the view by a twentieth on the left and 5% on the right and
        // top, but must start above a third of the height.
        EXPECT_GE(box.origin.x, -view.width / 20.0);
        EXPECT_LE(box.origin.x + box.size.width, view.width * 1.05);
        EXPECT_GT(box.origin.y, view.height / 3.0) << "in the upper part";
        EXPECT_LE(box.origin.y + box.size.height, view.height * 1.05);
    }
    // Their sides are checked as well: DarkMagician's box starts right of the middle and
    // WhiteMagician's ends left of it.
    EXPECT_GT(dark.origin.x, view.width / 2.0);
    EXPECT_LT(white.origin.x + white.size.width, view.width / 2.0);
}

TEST_F(StoryCastTest, AnImpactFlashesAboveTheMiddleOfTheCharacterItHits)
{
    // A zero-second fade to opacity 1 shows TikTok at once, and the 0.2-second impact is over well
    // before the one-second step.
    auto scene = play(R"([{"type": "Setup", "characters": [{"name": "TikTok"}, {"name": "ImpactSprite"}]},
        {"type": "FadeAnimation", "character": "TikTok", "opacity": 1, "inSeconds": 0, "isBlocking": true},
        {"type": "ShowImpactAnimation", "character": "TikTok", "inSeconds": 0.2, "isBlocking": true},
        {"type": "TimeDelay", "inSeconds": 1000, "isBlocking": true}])");
    ASSERT_TRUE(scene && scene->getSceneData());
    step(1.0);
    const auto tiktok = scene->getSceneData()->getCharacterWithName("TikTok");
    // The impact icon is found by its tag on the story scene itself, not under the character.
    const auto icon = scene->getChildByTag(GameController::ImpactIconTag);
    ASSERT_TRUE(tiktok && icon);
    const Rect box = shownBox(*scene, "TikTok");
    // A real box is needed before the ratios below mean anything.
    ASSERT_GT(box.size.height, 50.0);
    // Right of the centre by a 3.5th of the width, up by a 1.4th of the height.
    const Point ground = tiktok->getGroundPosition();
    // Offsets are taken from the ground position with a two-point margin; for a 140 by 140 box the
    // icon sits 40 right and 100 up.
    EXPECT_NEAR(icon->getPosition().x - ground.x, box.size.width / 3.5, 2.0);
    EXPECT_NEAR(icon->getPosition().y - ground.y, box.size.height / 1.4, 2.0);
}

TEST_F(StoryCastTest, TheRosterMakesStoryCharactersInTheAskedState)
{
    struct Case {
        const char* characterClass;
        int state;
    };
    // State 0 is included for each class so that the default state is also checked to be reported
    // back.
    for (const Case& entry : {Case{"Dextra", 1}, Case{"Dextra", 0}, Case{"Dovu", 3}, Case{"Dovu", 0}}) {
        SCOPED_TRACE(std::string(entry.characterClass) + " " + std::to_string(entry.state));
        const auto character = StoryCharacterFactory::create(entry.characterClass, entry.state);
        ASSERT_TRUE(character);
        // Every case is Dextra or Dovu, so a character that is not Dextra must cast to Dovu.
        if (const auto dextra = std::dynamic_pointer_cast<Dextra>(character)) {
            EXPECT_EQ(dextra->state(), entry.state);
        } else {
            const auto dovu = std::dynamic_pointer_cast<Dovu>(character);
            ASSERT_TRUE(dovu);
            EXPECT_EQ(dovu->state(), entry.state);
        }
    }
    // A class without states comes as it always does; an unknown one not at all.
    EXPECT_TRUE(StoryCharacterFactory::create("TikTok", 4));
    EXPECT_FALSE(StoryCharacterFactory::create("NoSuchCharacter", 0));
}

TEST_F(StoryCastTest, AStoryFactoryComesBeforeTheRoster)
{
    // The -1 marks that the story factory was never called.
    int asked = -1;
    // This story factory for Dextra returns a TikTok, so a result that is not a Dextra shows that
    // it was used instead of the roster.
    StoryCharacterFactory::registry.add("Dextra", [&asked](int state) {
        asked = state;
        return CharacterFactory::create("TikTok");
    });
    const auto character = StoryCharacterFactory::create("Dextra", 1);
    // The factory is removed before the checks so that no later test can call a lambda that holds
    // a reference to this test's local.
    StoryCharacterFactory::registry.remove("Dextra");
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(std::dynamic_pointer_cast<Dextra>(character));
}

} // namespace
} // namespace quorvane
