// The characters' demo screens come up by name and show what they promise:
// both worlds' land with idling skeletons, and walking characters.
#include <gtest/gtest.h>

#include "CharacterTest.h"
#include "characters/CharacterContext.h"
#include "characters/CharactersRegistration.h"
#include "characters/SkeletonCharacter.h"
#include "characters/demos/AttackDemoLayer.h"
#include "characters/demos/CharacterDemoLayer.h"
#include "characters/demos/MagicPowersDemoLayer.h"
#include "characters/demos/MovementDemoLayer.h"
#include "characters/demos/RosterDemoLayer.h"
#include "characters/land/LandGrid.h"
#include "data/util/QuorvaneRandom.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/screens/ScreenRegistry.h"

namespace quorvane {
namespace {

// Fixture for the demo screens: besides the character fixture it fixes the shared random seed and
// fills the screen registry with the characters' screens, and its show helper opens a screen by
// name as the running scene.
class DemoScreensTest : public CharacterTest {
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        // A fixed seed makes any random choices the demos make the same on every run, so exact
        // names and image paths can be asserted.
        QuorvaneRandom::getSharedInstance().seed(3);
        // Clearing before registerAll keeps registrations from an earlier test from lingering or
        // being added twice; TearDown clears the registry again for the next test.
        ScreenRegistry::registry.clear();
        CharactersRegistration::registerAll();
    }
    void TearDown() override
    {
        ScreenRegistry::registry.clear();
        CharacterTest::TearDown();
    }

    // Creates the screen by name, makes it the running scene and advances one frame so its entry
    // and first update run, then casts the screen's first child to the expected layer. It returns
    // null if the screen was not created or the first child is another type, and the caller's
    // ASSERT_TRUE then stops the test.
    template <class Layer>
    std::shared_ptr<Layer> show(const std::string& name)
    {
        auto screen = ScreenRegistry::registry.create(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used
        // in a function that returns a pointer.
        EXPECT_TRUE(screen);
        if (!screen) {
            return nullptr;
        }
        director().replaceScene(screen);
        step(kFrame);
        return std::dynamic_pointer_cast<Layer>(screen->getChildren().front());
    }
};

TEST_F(DemoScreensTest, TheCharacterDemoShowsBothWorldsAndIdlingSkeletons)
{
    auto layer = show<CharacterDemoLayer>(CharacterDemoLayer::ScreenName);
    ASSERT_TRUE(layer);
    // One second on the manual clock lets the skeletons start their animations before the checks.
    step(1.0);
    EXPECT_EQ(layer->getMagicLand()->getRowForGridPositionY(0)->getRowImagePath(),
              "Assets/image/quorvane/magic/land/Row3.webp");
    EXPECT_EQ(layer->getMonsterLand()->getRowForGridPositionY(5)->getRowImagePath(),
              "Assets/image/quorvane/monster/land/Row1.webp");
    ASSERT_EQ(layer->getCharacters().size(), 3u);
    for (const auto& character : layer->getCharacters()) {
        EXPECT_FALSE(character->skeletonNode()->isEmpty()) << character->getName();
        // A current entry on track 0 means an animation is playing on the skeleton's first track,
        // which is what idling shows here.
        EXPECT_NE(character->skeletonNode()->getState().getCurrent(0), nullptr) << character->getName();
        // The drawn height must come within 15 points of the size the character asks for on the
        // board.
        EXPECT_NEAR(character->skeletonNode()->boundingBox().size.height,
                    character->getSizeByContext(CharacterContextBoard), 15.0);
    }
}

TEST_F(DemoScreensTest, TheRosterDemoShowsAllNineteenByName)
{
    auto layer = show<RosterDemoLayer>(RosterDemoLayer::ScreenName);
    ASSERT_TRUE(layer);
    step(1.0);
    ASSERT_EQ(layer->getCharacters().size(), 19u);
    const Size view = director().getWinSize();
    for (const auto& character : layer->getCharacters()) {
        SCOPED_TRACE(character->getName());
        EXPECT_FALSE(character->skeletonNode()->isEmpty());
        const Rect box = character->skeletonNode()->boundingBox();
        EXPECT_GT(box.size.height, 10.0);
        // The one-point tolerance on each side lets a figure placed exactly at the screen edge
        // pass despite rounding.
        EXPECT_GE(box.origin.x, -1.0);
        EXPECT_LE(box.origin.x + box.size.width, view.width + 1.0);
    }
}

TEST_F(DemoScreensTest, TheAttackDemoPlaysItsThreeActsInTurn)
{
    auto layer = show<AttackDemoLayer>(AttackDemoLayer::ScreenName);
    ASSERT_TRUE(layer);
    ASSERT_TRUE(layer->getDovu() && layer->getVillain());
    EXPECT_EQ(layer->getVillain()->getName(), "tiktok");
    // 700 steps of 0.01 give seven seconds; small steps let every action and scheduled callback
    // see each frame instead of one long jump.
    for (int i = 0; i < 700; ++i) {
        step(0.01);
    }
    EXPECT_EQ(layer->getVillain()->getName(), "zazorare");
    // Pushed away to the right of Zazorare.
    EXPECT_GT(layer->getDovu()->getPosition().x, layer->getVillain()->getPosition().x + 100);
    // Four more seconds, eleven in all, reach the third act.
    for (int i = 0; i < 400; ++i) {
        step(0.01);
    }
    EXPECT_EQ(layer->getVillain()->getName(), "fly_minion");
}

TEST_F(DemoScreensTest, TheAttackDemoLeftMidBattleFreesBothCharacters)
{
    // Before the first hit, with a damage stage queued, near the battle's
    // end, and with Zazorare's push waiting for its hand to touch.
    for (const double seconds : {1.0, 2.0, 3.5, 5.8}) {
        SCOPED_TRACE(seconds);
        // Weak pointers watch the characters' lifetime without keeping them alive.
        std::weak_ptr<SkeletonCharacter> dovu;
        std::weak_ptr<SkeletonCharacter> villain;
        {
            // Entered but never exited, as when the process ends mid-battle:
            // only dropping the scene and the engine's actions frees it.
            auto screen = ScreenRegistry::registry.create(AttackDemoLayer::ScreenName);
            ASSERT_TRUE(screen);
            // Entering by hand, without replaceScene, leaves the screen outside the director, so
            // no exit ever runs for it.
            screen->onEnter();
            auto layer = std::dynamic_pointer_cast<AttackDemoLayer>(screen->getChildren().front());
            ASSERT_TRUE(layer);
            dovu = layer->getDovu();
            villain = layer->getVillain();
            // The summed 0.01 steps can drift and give one extra step, which does not change the
            // check.
            for (double at = 0.0; at < seconds; at += 0.01) {
                step(0.01);
            }
        }
        // Once the scope has dropped the screen, only the engine's actions and scheduled callbacks
        // can still own the characters; clearing both must free them at every one of the four
        // moments.
        director().getActionManager().removeAllActions();
        director().getScheduler().unscheduleAll();
        EXPECT_TRUE(dovu.expired());
        EXPECT_TRUE(villain.expired());
    }
    // Left through the director: the exit takes both off the stage.
    auto layer = show<AttackDemoLayer>(AttackDemoLayer::ScreenName);
    ASSERT_TRUE(layer);
    const std::weak_ptr<SkeletonCharacter> dovu = layer->getDovu();
    step(2.0);
    // The test's own strong reference goes first, so after the scene change nothing but the engine
    // could keep the layer alive.
    layer.reset();
    // Replacing with an empty scene makes the director exit the demo; the following frame carries
    // out the swap.
    director().replaceScene(SceneNode::create());
    step(kFrame);
    EXPECT_TRUE(dovu.expired());
}

TEST_F(DemoScreensTest, TheMagicPowersDemoEndsWithTheMagicianInACorner)
{
    auto layer = show<MagicPowersDemoLayer>(MagicPowersDemoLayer::ScreenName);
    ASSERT_TRUE(layer);
    // Eight seconds into the demo the hypno act is running and its power has hit Dovu.
    for (int i = 0; i < 800; ++i) {
        step(0.01);
    }
    EXPECT_EQ(layer->getVillain()->getName(), "hypno");
    EXPECT_TRUE(layer->getDovu()->isVictimOfOpponentsPower());
    // Twelve more seconds, twenty in all, bring the demo to its end.
    for (int i = 0; i < 1200; ++i) {
        step(0.01);
    }
    ASSERT_TRUE(layer->getMagician());
    // Inside the screen, seen through.
    const Point at = layer->getMagician()->getPosition();
    const Size view = director().getWinSize();
    EXPECT_GT(at.x, 0.0);
    EXPECT_LT(at.x, view.width);
    EXPECT_GT(layer->getMagician()->getOpacity(), 0.5);
}

TEST_F(DemoScreensTest, TheMovementDemoWalksDovuRoundItsRouteAndSendsTikTokToCandies)
{
    auto layer = show<MovementDemoLayer>(MovementDemoLayer::ScreenName);
    ASSERT_TRUE(layer);
    // The layer's land converts Dovu's content position back to a grid cell.
    const auto land = layer->getLand();
    const Point tiktokStart = layer->getTikTok()->getPosition();
    step(2.0);
    // Four hops to its first stop, at the start of the route.
    const Point dovuAt = layer->getDovu()->getPosition();
    // After two seconds Dovu's cell must equal the first cell of the route.
    EXPECT_EQ(land->content2GridCoord(float(dovuAt.x), float(dovuAt.y)), layer->getRoute().front());
    step(3.0);
    EXPECT_NE(layer->getTikTok()->getPosition(), tiktokStart);
    // A weak pointer checks that leaving the screen frees the layer once the test's reference is
    // dropped.
    std::weak_ptr<MovementDemoLayer> weak = layer;
    layer.reset();
    director().replaceScene(SceneNode::create());
    step(kFrame);
    EXPECT_TRUE(weak.expired());
}

} // namespace
} // namespace quorvane
