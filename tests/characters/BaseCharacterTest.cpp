// What every character shares: sizes by icon size, context and device,
// placement, taking another character's place, the speech font, powers and
// commands by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkeletonCharacterTest.h"
#include "characters/CharacterCommands.h"
#include "characters/CharacterContext.h"
#include "characters/CharacterFactory.h"
#include "characters/GoodCharacter.h"
#include "platform/engine/actions/MoveTo.h"
#include "shell/media/FontUtil.h"

namespace quorvane {
namespace {

// A character of a chosen icon size (the monster is small, most are medium).
class SizedCharacter : public BaseCharacter {
public:
    // The stored icon size is the only thing this test character varies; everything else comes
    // from BaseCharacter.
    explicit SizedCharacter(int size) : iconSize(size) {}
    // The context argument is ignored, so getSizeByContext sees the chosen icon size for every
    // context and the test cases exercise only the base class's size table and device scaling.
    int computeIconSizeFromContext(int) const override { return iconSize; }

private:
    int iconSize;
};

// Combining the skeleton character with GoodCharacter lets the factory check show that a
// registered maker's object keeps its second base through the shared pointer.
class Monster : public SkeletonCharacter, public GoodCharacter {};

using BaseCharacterTest = SkeletonCharacterTest;

TEST_F(BaseCharacterTest, SizesFollowIconSizeContextAndDevice)
{
    struct Case {
        const char* name;
        bool tablet;
        int iconSize;
        int context;
        float expected;
    };
    // Worked numbers: the phone board monster expects 100 * 640 / 768 * 1.35 = 112.5, the large
    // one 165 * 640 / 768 * 1.35 = 185.625, and the monster in a phone scene 165 * 640 / 768 =
    // 137.5 with no 1.35 factor; icon size 7 gets the large scene value 275.
    const std::vector<Case> cases{
        {"monster on a tablet board", true, 0, CharacterContextBoard, 100.0f},
        {"medium in a tablet scene", true, 1, CharacterContextScene, 200.0f},
        {"large on a tablet board", true, 2, CharacterContextBoard, 165.0f},
        {"any other icon size counts as large", true, 7, CharacterContextScene, 275.0f},
        {"monster on a phone board, drawn larger", false, 0, CharacterContextBoard, 100.0f * 640 / 768 * 1.35f},
        {"large on a phone board", false, 2, CharacterContextBoard, 165.0f * 640 / 768 * 1.35f},
        {"monster in a phone scene", false, 0, CharacterContextScene, 165.0f * 640 / 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device profile is global state, so each case sets it before building its character.
        DeviceProfile::setCurrent(c.tablet ? DeviceProfile::tablet() : DeviceProfile::phone());
        SizedCharacter character(c.iconSize);
        EXPECT_FLOAT_EQ(character.getSizeByContext(c.context), c.expected);
    }
}

TEST_F(BaseCharacterTest, PlacingRemembersTheOriginButMovingByAnActionDoesNot)
{
    auto tiktok = makeTikTok();
    tiktok->setPosition(Point{200, 150});
    EXPECT_EQ(tiktok->originPosition(), (Point{200, 150}));
    // The move takes 0.5 s and the step runs 1.0 s, so the action has finished before the position
    // checks.
    tiktok->runAction(MoveTo::create(0.5, Point{400, 150}));
    step(1.0);
    EXPECT_EQ(tiktok->getPosition(), (Point{400, 150}));
    EXPECT_EQ(tiktok->getGroundPosition(), tiktok->getPosition());
    // Only setPosition records the origin; a position reached by an action leaves it at the placed
    // cell.
    EXPECT_EQ(tiktok->originPosition(), (Point{200, 150}));

    // Being held by an opponent's power alone still allows moving; only death blocks it.
    tiktok->setIsVictimOfOpponentsPower(true);
    EXPECT_TRUE(tiktok->canMove());
    tiktok->setIsDead(true);
    EXPECT_FALSE(tiktok->canMove());
}

TEST_F(BaseCharacterTest, AReplacementTakesTheOldOnesPlaceWhateverItsOwnSize)
{
    auto old = makeTikTok();
    // The old skeleton is moved onto the scene at z order 7 with its own position, scale and sound
    // flag, so every value the replacement reports must have been copied from it.
    old->skeletonNode()->removeFromParent();
    scene->addChild(old->skeletonNode(), 7);
    old->setPosition(Point{300, 200});
    old->skeletonNode()->setScale(0.3);
    old->setIsSoundEffectDisabled(true);

    auto next = std::make_shared<SkeletonCharacter>();
    next->setName("dovu");
    next->onAfterInit();
    // Icon size 2 is passed, yet the expectations below show the old scale 0.3 wins over any
    // size-based scale.
    next->replaceThis(old, 2, CharacterContextScene);

    const auto root = next->getRootNode();
    EXPECT_EQ(root->getParent(), scene.get());
    EXPECT_EQ(root->getZOrder(), 7);
    EXPECT_EQ(root->getPosition(), (Point{300, 200}));
    EXPECT_DOUBLE_EQ(root->getScale(), 0.3);
    EXPECT_FLOAT_EQ(next->originalScale(), 0.3f);
    EXPECT_EQ(next->context(), CharacterContextScene);
    EXPECT_TRUE(next->isSoundEffectDisabled());
    // The old character gives up its root node and the scene ends with one child, so replaceThis
    // removes the old node rather than leaving both.
    EXPECT_EQ(old->getRootNode(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(BaseCharacterTest, SpeechIsInTheGamesDefaultFontWhichTheFontTableKnows)
{
    BaseCharacter character;
    EXPECT_EQ(character.fontName(), "Orbitron-Bold");
    EXPECT_EQ(character.fontSize(), 24.0); // 96-point screen unit x 0.25
    const auto file = FontUtil::fontFileFor(character.fontName());
    ASSERT_TRUE(file.has_value());
    // The table's answer must name a real file on disk, not just any path.
    EXPECT_TRUE(std::filesystem::is_regular_file(*file));
    // The same character reports a smaller size after the profile changes, so fontSize is worked
    // out on each call from the current device.
    DeviceProfile::setCurrent(DeviceProfile::phone());
    EXPECT_EQ(character.fontSize(), 12.0); // 48 x 0.25
}

TEST_F(BaseCharacterTest, WrappersWithoutARootNodeDoNothing)
{
    BaseCharacter character;
    // This extra child makes a count of one below prove that addToParent added nothing.
    scene->addChild(Node::create());
    character.addToParent(*scene, 1);
    character.setPosition(Point{5, 6});
    character.setVisible(false);
    character.onBeforeExit();
    // With no root node the getters return defaults: the origin point, zero opacity and a null
    // action.
    EXPECT_EQ(character.getPosition(), (Point{}));
    EXPECT_EQ(character.getOpacity(), 0.0);
    EXPECT_EQ(character.runAction(MoveTo::create(1.0, Point{})), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(BaseCharacterTest, CommandsAndCharactersAreFoundByName)
{
    auto tiktok = makeTikTok(Options{true, true, true});
    CharacterCommands& commands = CharacterCommands::getSharedInstance();
    // All six names must be registered in the shared command table.
    for (const char* name : {"showSurprise", "startIdleAnimations", "stopIdleAnimations", "resetCharacter",
                             "applySecondarySkin", "onBeforeExit"}) {
        EXPECT_TRUE(commands.hasCommand(name)) << name;
    }
    // perform returns true for a known command and runs it on the given character; stopping idle
    // animations leaves track 0 empty.
    EXPECT_TRUE(commands.perform(*tiktok, "stopIdleAnimations"));
    EXPECT_EQ(playing(*tiktok, 0), "");
    EXPECT_TRUE(commands.perform(*tiktok, "showSurprise"));
    // The surprise plays the attack animation on track 2.
    EXPECT_EQ(playing(*tiktok, 2), "attack");
    // An unregistered name makes perform return false.
    EXPECT_FALSE(commands.perform(*tiktok, "dance"));

    // The registry is static, so the entry added here is cleared at the end to keep it out of
    // later tests; an unknown name makes create return null.
    auto& factory = CharacterFactory::registry;
    factory.add("Monster", [] { return std::make_shared<Monster>(); });
    auto made = CharacterFactory::create("Monster");
    EXPECT_NE(std::dynamic_pointer_cast<GoodCharacter>(made), nullptr);
    EXPECT_EQ(CharacterFactory::create("Nobody"), nullptr);
    factory.clear();
}

} // namespace
} // namespace quorvane
