// The roster: every character class made by name, with its skeleton, its
// powers in order, its idle loops, sizes and speech font; the monster's
// states, faces and skins; and the factory's answer to an unknown name.
#include <gtest/gtest.h>

#include <map>
#include <typeindex>

#include "PowerTest.h"
#include "characters/BadCharacter.h"
#include "characters/CharacterContext.h"
#include "characters/CharacterFactory.h"
#include "characters/CharacterState.h"
#include "characters/GoodCharacter.h"
#include "characters/SkeletonCharacter.h"
#include "characters/animation/AnimationType.h"
#include "characters/roster/DarkMagician.h"
#include "characters/roster/Dovu.h"
#include "characters/roster/Portal.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonLogCapture.h"
#include "platform/skeleton/SkeletonNode.h"
#include "platform/skeleton/Skin.h"
#include "platform/skeleton/Slot.h"

namespace quorvane {
namespace {

// Builds each registered character class by name through CharacterFactory and compares it with a
// table. The table holds the skeleton name, the good or bad base class, the powers in order, the
// idle tracks, the board icon size and height, and the speech font. Further tests create figures
// with a state number and read the skeleton's current tracks, slot attachments and skin through
// static helpers on skeletonNode(). RosterTest::SetUp registers the character classes after
// PowerTest::SetUp has registered the powers, so both factories are usable. The last test expects
// null and one skeleton log line for each unknown name.
enum class Marker { Good, Bad, None };

// One row of the roster table. marker says whether the figure derives from GoodCharacter,
// BadCharacter or neither.
struct RosterCase {
    const char* className;
    const char* skeleton;
    Marker marker;
    std::vector<std::string> powers;
    std::vector<std::string> idles;
    // The expected computeIconSizeFromContext result on the board.
    int iconSize;
    // The expected board height, compared within 0.01.
    double tabletBoardHeight;
    const char* font;
    // 0: the default size.
    double fontSize;
};

// Short names for powers that many rows share.
const std::string HC = "HealthChangeEventHandler";
const std::string CC = "ChooseCandyTargetEventHandler";
const std::string MT = "MoveTowardsTargetEventHandler";
const std::string CE = "ChangeEquationEventHandler";

class RosterTest : public PowerTest {
protected:
    void SetUp() override
    {
        PowerTest::SetUp();
        CharactersRegistration::registerClasses();
    }

    template <class Figure = SkeletonCharacter>
    std::shared_ptr<Figure> make(const std::string& className)
    {
        // Null when the name is unknown or the made object is not a Figure, so callers assert on
        // the result.
        return std::dynamic_pointer_cast<Figure>(CharacterFactory::create(className));
    }

    // The class names of the character's powers, in order.
    static std::vector<std::string> powerNames(const Character& character, const std::vector<std::string>& known)
    {
        // Maps the dynamic type of one freshly made power per known name back to that name; names
        // the registry cannot create are left out.
        std::map<std::type_index, std::string> byType;
        for (const auto& name : known) {
            if (auto power = PowerFactory::registry.create(name)) {
                // emplace keeps the first name if two names produce the same type.
                byType.emplace(std::type_index(typeid(*power)), name);
            }
        }
        std::vector<std::string> names;
        for (const auto& power : const_cast<Character&>(character).powers().getAll()) {
            const auto& figure = *power;
            // A power whose type no known name produced shows as "?", so an unexpected power fails
            // the comparison visibly.
            names.push_back(byType.count(typeid(figure)) ? byType.at(typeid(figure)) : "?");
        }
        return names;
    }

    static std::string playing(const SkeletonCharacter& character, int track)
    {
        // The name of the animation on that track, or empty when the track plays nothing.
        const TrackEntry* entry = character.skeletonNode()->getState().getCurrent(track);
        return entry ? entry->name : "";
    }
    static std::vector<std::string> idleTracks(const SkeletonCharacter& character)
    {
        std::vector<std::string> names;
        // Tracks are read from 0 up to the first empty one, so a gap ends the list.
        for (int track = 0; !playing(character, track).empty(); ++track) {
            names.push_back(playing(character, track));
        }
        return names;
    }
    static std::string attachment(SkeletonCharacter& character, const std::string& slot)
    {
        const Slot* found = character.skeletonNode()->getSkeleton().findSlot(slot);
        // A missing slot reads as "<no slot>", unlike a slot with an empty attachment name, which
        // reads as "".
        return found ? found->getAttachmentName() : "<no slot>";
    }
    static std::string skin(const SkeletonCharacter& character)
    {
        const Skin* current = character.skeletonNode()->getSkeleton().getSkin();
        // Empty when the skeleton has no skin set.
        return current ? current->getName() : "";
    }
};

TEST_F(RosterTest, EveryClassHasItsSkeletonPowersIdlesSizesAndFont)
{
    // Rows with fontSize 0 expect this size, derived from BaseCharacter::SpeechFontUnits;
    // WhiteMagician expects 1.33 times it.
    const double defaultFont = QuorvaneUtil::getSharedInstance().unitToFontSize(BaseCharacter::SpeechFontUnits);
    // Powers are listed in the order the character holds them, and idles in track order from track
    // 0.
    const std::vector<RosterCase> cases{
        {"Dovu",
         "dovu",
         Marker::Good,
         {MT, "CollectCandyEventHandler", "ReincernationEventHandler", "BeatWithWeaponEventHandler",
          "ThrowWarHammerEventHandler", "ThrowSingleWarHammerEventHandler", "PushedByOpponentEventHandler",
          "ThrowBranchesByOpponentEventHandler", "StungByOpponentEventHandler", "SuperJumpEventHandler",
          "EarthquakeByOpponentEventHandler", "HypnotisedByOpponentEventHandler", "GoThroughPortalEventHandler"},
         {"dovu_det_blinking", "idle"},
         0,
         100,
         "Chalkboard-Bold",
         0},
        {"Dextra", "dextra", Marker::Good, {MT}, {"idle", "blinking"}, 1, 121, "MarkerFelt-Wide", 0},
        {"WhiteMagician",
         "white_magician",
         Marker::Good,
         {},
         {"idle", "pulsating_aura2"},
         1,
         121,
         "EquinoxLetPlain",
         defaultFont * 1.33},
        {"TeleportLight", "teleport_light", Marker::Good, {}, {}, 1, 850, "Orbitron-Bold", 0},
        {"DovuEatingCandies", "dovu_eating_candies", Marker::Good, {}, {}, 0, 100, "Orbitron-Bold", 0},
        {"Tentacly",
         "tentacly",
         Marker::Bad,
         {"StingEventHandler", CC, MT, CE, HC},
         {"idle", "eyes_shifting_blinking"},
         1,
         121,
         "Orbitron-Bold",
         0},
        {"TikTok",
         "tiktok",
         Marker::Bad,
         {HC, CC, MT, "ShockEventHandler"},
         {"idle", "antenna_glow", "blue_red_eye"},
         1,
         121,
         "Orbitron-Bold",
         0},
        {"Zazorare",
         "zazorare",
         Marker::Bad,
         {CC, MT, "CollectCandyEventHandler", "ReincernationEventHandler", HC, "PushEventHandler"},
         {"idle", "head_bashing", "light_blinking"},
         2,
         165,
         "Akron-Sans-NBP",
         30},
        {"Vododuz",
         "vododuz",
         Marker::Bad,
         {HC, "MoveOneStepTowardsOpponentEventHandler", CE, "EarthquakeEventHandler"},
         {"idle"},
         1,
         121,
         "Orbitron-Bold",
         0},
        {"Treevil",
         "treevil",
         Marker::Bad,
         {HC, CC, MT, CE, "ThrowBranchesEventHandler"},
         {"breathing", "leaves_2"},
         1,
         121,
         "Orbitron-Bold",
         0},
        {"Hypno",
         "hypno",
         Marker::Bad,
         {HC, CC, MT, CE, "HypnotiseEventHandler"},
         {"breathing", "glowing+mushroom", "idle", "blinking"},
         1,
         121,
         "Orbitron-Bold",
         0},
        {"DarkFly",
         "fly_minion",
         Marker::Bad,
         {HC, "FlyRandomlyEventHandler", CE, "FlyPushEventHandler"},
         {"idle", "fast_wing_flapping", "tounge_in_out"},
         1,
         121,
         "Orbitron-Bold",
         0},
        {"Platos",
         "platos",
         Marker::Bad,
         {HC, CC, MT, CE, "CreatePortalEventHandler", "GoThroughPortalEventHandler"},
         {"breathing", "head_swaping", "tongue_moving", "blinking"},
         1,
         121,
         "Orbitron-Bold",
         0},
        {"Darkagon",
         "darkagon",
         Marker::Bad,
         {HC, CE, CC, MT, "TongueAttackEventHandler"},
         {"breathing", "eyes_blinking", "tail_moving"},
         2,
         165,
         "Orbitron-Bold",
         0},
        {"DarkMagician",
         "dark_magician",
         Marker::Bad,
         {"AppearFromAnywhereEventHandler", "ChangeBadCharacterEventHandler"},
         {"idle", "eyes_glow", "moving_tentacles", "shadow2"},
         2,
         192,
         "Creepster-Regular",
         0},
        {"Shield", "shield", Marker::Bad, {HC}, {"idle"}, 1, 384, "Orbitron-Bold", 0},
        {"Lock", "lock", Marker::Bad, {HC}, {}, 1, 121, "Orbitron-Bold", 0},
        {"Portal", "portal", Marker::None, {}, {"yellow_1"}, 1, 121, "Orbitron-Bold", 0},
        {"DiamondFire", "diamond_fire", Marker::None, {}, {}, 1, 121, "Orbitron-Bold", 0},
    };
    // Every power named anywhere in the table counts as known, so powerNames can name a power that
    // is listed only for another class.
    std::vector<std::string> known;
    for (const auto& c : cases) {
        known.insert(known.end(), c.powers.begin(), c.powers.end());
    }
    // Guards the table against a dropped row.
    ASSERT_EQ(cases.size(), 19u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        auto character = make(c.className);
        ASSERT_TRUE(character);
        EXPECT_EQ(character->getName(), c.skeleton);
        ASSERT_TRUE(character->skeletonNode());
        EXPECT_FALSE(character->skeletonNode()->isEmpty());
        // Rows marked None must be neither good nor bad.
        EXPECT_EQ(std::dynamic_pointer_cast<GoodCharacter>(character) != nullptr, c.marker == Marker::Good);
        EXPECT_EQ(std::dynamic_pointer_cast<BadCharacter>(character) != nullptr, c.marker == Marker::Bad);
        EXPECT_EQ(powerNames(*character, known), c.powers);
        EXPECT_EQ(idleTracks(*character), c.idles);
        EXPECT_EQ(character->computeIconSizeFromContext(CharacterContextBoard), c.iconSize);
        EXPECT_NEAR(character->getSizeByContext(CharacterContextBoard), c.tabletBoardHeight, 0.01);
        EXPECT_EQ(character->fontName(), c.font);
        // A fontSize of 0 falls back to defaultFont.
        EXPECT_NEAR(character->fontSize(), c.fontSize > 0 ? c.fontSize : defaultFont, 1e-6);
        // A setup pose with a real box, even for the figures without loops.
        EXPECT_GT(character->originalBoundingBox().size.height, 0.0);
    }
}

TEST_F(RosterTest, SizesInScenesFollowTheirOwnRules)
{
    // In a scene, DovuEatingCandies is 768 / 5.4, about 142.22, against 100 on the board.
    // DarkMagician grows from 192 to 275, while Shield and TeleportLight keep their board heights.
    EXPECT_NEAR(make("DovuEatingCandies")->getSizeByContext(CharacterContextScene), 768 / 5.4, 0.01);
    EXPECT_NEAR(make("DarkMagician")->getSizeByContext(CharacterContextScene), 275, 0.01);
    EXPECT_NEAR(make("Shield")->getSizeByContext(CharacterContextScene), 384, 0.01);
    EXPECT_NEAR(make("TeleportLight")->getSizeByContext(CharacterContextScene), 850, 0.01);
}

TEST_F(RosterTest, DovuByDefaultIsDeterminedInBlue)
{
    auto dovu = make<Dovu>("Dovu");
    ASSERT_TRUE(dovu);
    // Made without a state, Dovu takes state 7, with the determined face and the dovu_det_blinking
    // loop.
    EXPECT_EQ(dovu->state(), 7);
    EXPECT_EQ(playing(*dovu, 0), "dovu_det_blinking");
    EXPECT_EQ(playing(*dovu, 1), "idle");
    EXPECT_EQ(attachment(*dovu, "Dovu_head"), "determined_max_final");
    EXPECT_EQ(attachment(*dovu, "magic_shield"), "");
    EXPECT_EQ(skin(*dovu), "blue");
    // The secondary skin swaps blue for yellow but keeps the state's face attachment.
    dovu->applySecondarySkin();
    EXPECT_EQ(skin(*dovu), "yellow");
    EXPECT_EQ(attachment(*dovu, "Dovu_head"), "determined_max_final");
}

TEST_F(RosterTest, DovuStatesPickLoopsAndShield)
{
    // The second argument of create is the state. State 2 gives its own two loops and no action
    // animations.
    auto doingMagic = std::dynamic_pointer_cast<Dovu>(CharacterFactory::create("Dovu", 2));
    ASSERT_TRUE(doingMagic);
    EXPECT_EQ(idleTracks(*doingMagic), (std::vector<std::string>{"dovu blinking", "pulsating head"}));
    EXPECT_EQ(doingMagic->animations().getAllFor(AnimationTypeAction), nullptr);

    // State 5 plays the single idle loop and fills the magic_shield slot.
    auto protectedDovu = std::dynamic_pointer_cast<Dovu>(CharacterFactory::create("Dovu", 5));
    ASSERT_TRUE(protectedDovu);
    EXPECT_EQ(idleTracks(*protectedDovu), (std::vector<std::string>{"idle"}));
    EXPECT_EQ(attachment(*protectedDovu, "magic_shield"), "magic_shield");
}

TEST_F(RosterTest, DovuFacesAndShieldsByState)
{
    struct FaceCase {
        int state;
        const char* face;
        const char* shield;
    };
    // States 0 and 2 share the sad face, and 1, 5 and 6 the attack face. States 5 and 6 differ
    // only in the shield. -1 falls back to the sad face of state 0.
    const std::vector<FaceCase> cases{
        {0, "dovu_final_sad1", ""},       {1, "Dovu_attack", ""},          {2, "dovu_final_sad1", ""},
        {3, "dovu_final_happy1", ""},     {4, "dovu_final_surprised", ""}, {5, "Dovu_attack", "magic_shield"},
        {6, "Dovu_attack", "dry_shield"}, {7, "determined_max_final", ""}, {-1, "dovu_final_sad1", ""},
    };
    auto dovu = make<Dovu>("Dovu");
    ASSERT_TRUE(dovu);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // setState updates the slots at once, since the attachments are checked right after it.
        dovu->setState(c.state);
        EXPECT_EQ(dovu->getFaceExpressionForCurrentState(), c.face);
        EXPECT_EQ(dovu->getShieldForCurrentState(), c.shield);
        EXPECT_EQ(attachment(*dovu, "Dovu_head"), c.face);
        EXPECT_EQ(attachment(*dovu, "magic_shield"), c.shield);
    }
}

TEST_F(RosterTest, StoryStateNamesGiveTheirNumbers)
{
    // Several story names share one number, e.g. Happy, Sad and Mysterious are all 0. A name not
    // listed, and the empty name, give -1.
    const std::vector<std::pair<std::string, int>> cases{
        {"Happy", 0},        {"Sad", 0},          {"Mysterious", 0}, {"TiedUp", 1},
        {"Attack", 1},       {"Revealed", 1},     {"DoingMagic", 2}, {"AtPeace", 3},
        {"Trapped", 3},      {"LookingRight", 4}, {"Surprised", 4},  {"Protected", 5},
        {"ProtectedDry", 6}, {"Determined", 7},   {"Cheerful", -1},  {"", -1},
    };
    for (const auto& [name, state] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CharacterState::stateForName(name), state);
    }
}

TEST_F(RosterTest, DarkMagicianLooksRightInStateFour)
{
    auto front = make<DarkMagician>("DarkMagician");
    ASSERT_TRUE(front);
    // In the default state, the slot map keeps Eyes and Goggles on their own attachments.
    EXPECT_EQ(front->getSlotVsAttachmentsForCurrentState(),
              (std::map<std::string, std::string>{{"Eyes", "Eyes"}, {"Goggles", "Goggles"}}));
    // State 4 turns the head, goggle glow and eye glow to the right-side attachments.
    auto right = std::dynamic_pointer_cast<DarkMagician>(CharacterFactory::create("DarkMagician", 4));
    ASSERT_TRUE(right);
    EXPECT_EQ(attachment(*right, "head"), "rt_side_face");
    EXPECT_EQ(attachment(*right, "Goggles_glow"), "rt_goggles_glow");
    EXPECT_EQ(attachment(*right, "eyes_glow"), "rt_eyes_glow");
    // No shadow loop outside state 0.
    EXPECT_EQ(idleTracks(*right), (std::vector<std::string>{"idle", "eyes_glow", "moving_tentacles"}));
}

TEST_F(RosterTest, PortalsAndStatesFromTheFactory)
{
    // State 0 makes a portal playing yellow_1 and state 1 one playing purple_1.
    auto input = std::dynamic_pointer_cast<Portal>(CharacterFactory::create("Portal", 0));
    auto output = std::dynamic_pointer_cast<Portal>(CharacterFactory::create("Portal", 1));
    ASSERT_TRUE(input && output);
    EXPECT_EQ(playing(*input, 0), "yellow_1");
    EXPECT_EQ(playing(*output, 0), "purple_1");
    // DarkFly in state 0 and Dextra in state 1 replace some of their default idle loops with
    // surprised and tied ones.
    auto slow = std::dynamic_pointer_cast<SkeletonCharacter>(CharacterFactory::create("DarkFly", 0));
    EXPECT_EQ(idleTracks(*slow), (std::vector<std::string>{"idle", "surprised", "slow_tounge_in_out"}));
    auto tied = std::dynamic_pointer_cast<SkeletonCharacter>(CharacterFactory::create("Dextra", 1));
    EXPECT_EQ(idleTracks(*tied), (std::vector<std::string>{"tied", "blinking"}));
    // A class without a state ignores one.
    EXPECT_TRUE(std::dynamic_pointer_cast<SkeletonCharacter>(CharacterFactory::create("TikTok", 3)));
}

TEST_F(RosterTest, AnUnknownClassNameGivesNoCharacterAndOneLogLine)
{
    // Collects skeleton log output while this object lives.
    SkeletonLogCapture capture;
    EXPECT_EQ(CharacterFactory::create("Nobody"), nullptr);
    EXPECT_EQ(CharacterFactory::create("Nobody", 2), nullptr);
    const auto lines = capture.lines();
    // Exactly one line per failed call, two in all, and the first names the unknown class.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Nobody"), std::string::npos);
}

} // namespace
} // namespace quorvane
