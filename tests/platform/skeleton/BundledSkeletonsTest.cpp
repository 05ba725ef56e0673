// The characters built from content/skeletons into the bundle: each loads
// cleanly with its page image, and has the animations, slots, attachments,
// skins and events the characters ask for by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "SkeletonTest.h"
#include "platform/engine/Image.h"
#include "platform/foundation/Bundle.h"

namespace quorvane {
namespace {

// What the game asks of each character's skeleton: every animation the
// character registers or has played on it by name (powers, battles, story
// frames, the result screen), the animations that must announce an event and
// its value, the damage stages, the skins and the attachments it sets by name.
struct BundledSkeleton {
    // The skeleton's folder and file stem, loaded as "<name>/<name>.json" with the atlas of the
    // same stem.
    std::string name;
    std::vector<std::string> animations;
    // Pairs of an animation name and the one integer value its single event must carry in one
    // play.
    std::vector<std::pair<std::string, int>> events;
    // Animations whose duration must lie within [kShortestDamage, kLongestDamage] seconds, bounds
    // included.
    std::vector<std::string> damage;
    std::vector<std::string> skins;
    // Slot and attachment name pairs that setAttachment must accept; an empty attachment name is
    // listed for the magic shield and must be accepted too.
    std::vector<std::pair<std::string, std::string>> attachments;
};

// Hits and pushes the game times by their events (hammer 9, war hammer 18,
// push contact 27, maul 45).
constexpr int kHammerImpact = 9;
// These are the values the listener reads from event.intValue, so an event in a listed animation
// that carries any other value fails the check.
constexpr int kWarHammerRelease = 18;
constexpr int kPushContact = 27;
constexpr int kMaulImpact = 45;

// A damage stage plays between a hit and the report of the health change.
constexpr double kShortestDamage = 0.6;
// Seconds; the checks against kShortestDamage and kLongestDamage accept durations equal to either
// bound.
constexpr double kLongestDamage = 1.2;

// Built once, on the first call, as a function-local static and shared by every test.
const std::vector<BundledSkeleton>& bundledSkeletons()
{
    // Entries with empty lists are still loaded and checked for atlas, page size and footing in
    // PagesMatchTheirAtlases.
    static const std::vector<BundledSkeleton> skeletons = {
        {"dovu",
         {"dovu blinking", "dovu_happy_blinking", "dovu_det_blinking", "pulsating head", "idle",
          "dovu hitting with hammer", "dovu hitting with hammer1", "dovu hitting with hammer 1",
          "dovu hitting with maul", "dovu with chain", "dovu_throwing_war_hammer", "shock_2", "slime",
          "eyes _rotating_2"},
         {{"dovu hitting with hammer 1", kHammerImpact},
          {"dovu hitting with maul", kMaulImpact},
          {"dovu_throwing_war_hammer", kWarHammerRelease}},
         {},
         {"blue", "yellow"},
         {{"Dovu_head", "Dovu_attack"},
          {"Dovu_head", "dovu_final_happy1"},
          {"Dovu_head", "dovu_final_surprised"},
          {"Dovu_head", "determined_max_final"},
          {"Dovu_head", "dovu_final_sad1"},
          {"magic_shield", "magic_shield"},
          {"magic_shield", "dry_shield"},
          {"magic_shield", ""}}},
        {"dextra", {"idle", "tied", "blinking"}, {}, {}, {}, {}},
        {"white_magician", {"idle", "pulsating_aura2", "magic_idle"}, {}, {}, {}, {}},
        {"teleport_light", {}, {}, {}, {}, {}},
        {"dovu_eating_candies", {"candy_eating2", "2_star", "3_star"}, {}, {}, {}, {}},
        {"tentacly",
         {"idle", "eyes_shifting_blinking", "lt_sting", "rt_sting", "rt_sting_hand", "surprised", "rt_hand", "lt_hand",
          "final fall", "attack"},
         {},
         {"rt_hand", "lt_hand", "final fall"},
         {},
         {}},
        {"tiktok",
         {"idle", "antenna_glow", "blue_red_eye", "rt_hand", "lt_hand", "death", "attack"},
         {},
         {"rt_hand", "lt_hand", "death"},
         {},
         {}},
        {"zazorare",
         {"idle", "head_bashing", "light_blinking", "rt_hand_falling", "lt_hand_falling", "death", "rt_hand_pushing",
          "lt_hand_pushing", "attack"},
         {{"rt_hand_pushing", kPushContact}, {"lt_hand_pushing", kPushContact}},
         {"rt_hand_falling", "lt_hand_falling", "death"},
         {},
         {}},
        {"vododuz",
         {"idle", "rt_hand fall", "lt_handfall", "death", "attack"},
         {},
         {"rt_hand fall", "lt_handfall", "death"},
         {},
         {}},
        {"treevil",
         {"breathing", "leaves_2", "dying_shrinking_1", "dying_shrinking_2", "dying_shrinking_3", "attack"},
         {},
         {"dying_shrinking_1", "dying_shrinking_2", "dying_shrinking_3"},
         {},
         {}},
        {"hypno",
         {"breathing", "glowing+mushroom", "idle", "blinking", "pulsating_hypnorings", "rt_tentacle_falling",
          "lt_tentacle_falling", "death", "attack"},
         {},
         {"rt_tentacle_falling", "lt_tentacle_falling", "death"},
         {},
         {}},
        {"fly_minion",
         {"idle", "fast_wing_flapping", "tounge_in_out", "surprised", "slow_tounge_in_out", "rt_wings_falling",
          "lt_wings_falling", "death2", "attack"},
         {},
         {"rt_wings_falling", "lt_wings_falling", "death2"},
         {},
         {}},
        {"platos",
         {"breathing", "head_swaping", "tongue_moving", "blinking", "death", "attack"},
         {},
         {"death"},
         {},
         {}},
        {"darkagon",
         {"breathing", "eyes_blinking", "tail_moving", "death", "attack", "fast_attack"},
         {},
         {"death"},
         {},
         {}},
        {"dark_magician",
         {"idle", "eyes_glow", "moving_tentacles", "shadow2", "magic"},
         {},
         {},
         {},
         {{"head", "rt_side_face"},
          {"Goggles_glow", "rt_goggles_glow"},
          {"eyes_glow", "rt_eyes_glow"},
          {"Eyes", "Eyes"},
          {"Goggles", "Goggles"}}},
        {"shield", {"idle", "glow", "shield_shatter"}, {}, {"glow", "shield_shatter"}, {}, {}},
        {"lock", {"open_lock"}, {}, {"open_lock"}, {}, {}},
        {"portal", {"yellow_1", "purple_1"}, {}, {}, {"yellow", "purple"}, {}},
        {"diamond_fire", {}, {}, {}, {}, {}},
    };
    return skeletons;
}

// Builds on SkeletonTest, which supplies the scene, step() and kFrame used here.
class BundledSkeletonsTest : public SkeletonTest {
protected:
    // The character as the game loads it: "<name>/<name>.json" at scale 0.5.
    std::shared_ptr<SkeletonNode> load(const std::string& name)
    {
        // Captures skeleton log output during loading only; any message fails the test.
        SkeletonLogCapture log;
        auto node = SkeletonNode::create(name + "/" + name + ".json", name + "/" + name + ".atlas", 0.5);
        // The streamed front() is evaluated only when the expectation fails, that is when lines is
        // not empty.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_FALSE(node->isEmpty());
        // Added to the scene so that step() advances its animations.
        scene->addChild(node);
        return node;
    }

    static void expectAnimations(const SkeletonNode& node, const std::vector<std::string>& names)
    {
        for (const auto& name : names) {
            EXPECT_NE(node.getSkeleton().getData().findAnimation(name), nullptr) << name;
        }
    }

    // The integer values of the events the animation announces over `seconds`.
    std::vector<int> eventsOf(SkeletonNode& node, const std::string& animation, bool loop, double seconds)
    {
        std::vector<int> values;
        // The listener holds a reference to the local vector, so it is removed before returning so
        // that it cannot outlive values.
        node.setEventListener([&](int, const SkeletonEvent& event) { values.push_back(event.intValue); });
        // Setting track 0 replaces whatever played there before.
        node.setAnimation(0, animation, loop);
        step(seconds);
        // Clearing the tracks stops the animation, so a looping one does not carry into the next
        // call.
        node.clearTracks();
        node.setEventListener(nullptr);
        return values;
    }
};

TEST_F(BundledSkeletonsTest, PagesMatchTheirAtlases)
{
    for (const BundledSkeleton& skeleton : bundledSkeletons()) {
        const std::string& name = skeleton.name;
        SCOPED_TRACE(name);
        auto node = load(name);
        const auto& atlas = node->getSkeleton().getData().getAtlas();
        ASSERT_NE(atlas, nullptr);
        // Every bundled character uses exactly one atlas page.
        ASSERT_EQ(atlas->getPages().size(), 1u);
        const AtlasPage& page = atlas->getPages()[0];
        // The page's texture path is resolved in the main bundle as given, with an empty
        // extension.
        const auto path = Bundle::mainBundle().pathForResource(page.texturePath, "");
        ASSERT_TRUE(path.has_value()) << page.texturePath;
        const auto image = Image::loadFile(*path);
        ASSERT_TRUE(image.has_value());
        // The image's pixel size must match the page size the atlas declares.
        EXPECT_EQ(image->getWidth(), page.width);
        EXPECT_EQ(image->getHeight(), page.height);
        // Standing on its feet (the shadow reaches a little below them).
        const Rect box = node->boundingBox();
        // A margin of 12 units around y = 0 allows for the shadow below the feet.
        EXPECT_NEAR(box.getMinY(), 0.0, 12.0);
        EXPECT_GT(box.size.height, 100.0);
    }
}

TEST_F(BundledSkeletonsTest, EveryCharacterHasWhatTheGameAsksFor)
{
    for (const BundledSkeleton& skeleton : bundledSkeletons()) {
        SCOPED_TRACE(skeleton.name);
        auto node = load(skeleton.name);
        expectAnimations(*node, skeleton.animations);
        for (const auto& [animation, value] : skeleton.events) {
            SCOPED_TRACE(animation);
            const Animation* found = node->getSkeleton().getData().findAnimation(animation);
            ASSERT_NE(found, nullptr);
            // Once per play, so a looped push or blow lands once a loop.
            EXPECT_EQ(eventsOf(*node, animation, false, found->getDuration() + kFrame), (std::vector<int>{value}));
        }
        for (const auto& name : skeleton.damage) {
            SCOPED_TRACE(name);
            const Animation* found = node->getSkeleton().getData().findAnimation(name);
            ASSERT_NE(found, nullptr);
            EXPECT_GE(found->getDuration(), kShortestDamage);
            EXPECT_LE(found->getDuration(), kLongestDamage);
        }
        for (const auto& skin : skeleton.skins) {
            // Unknown skin, slot or attachment names make these calls return false.
            EXPECT_TRUE(node->setSkin(skin)) << skin;
        }
        for (const auto& [slot, attachment] : skeleton.attachments) {
            EXPECT_TRUE(node->setAttachment(slot, attachment)) << slot << " " << attachment;
        }
    }
}

TEST_F(BundledSkeletonsTest, OnlyTheNamedAnimationsAnnounceTheGamesEvents)
{
    // A stray hammer, release, push or maul event would fire the game's
    // listeners in the middle of some other animation.
    for (const BundledSkeleton& skeleton : bundledSkeletons()) {
        SCOPED_TRACE(skeleton.name);
        auto node = load(skeleton.name);
        for (const Animation& animation : node->getSkeleton().getData().getAnimations()) {
            const bool announces = std::any_of(skeleton.events.begin(), skeleton.events.end(),
                                               [&](const auto& entry) { return entry.first == animation.getName(); });
            // Any name starting with "dovu hitting with hammer" (rfind at position 0 is a prefix
            // test) is exempt, so the copies "dovu hitting with hammer" and "dovu hitting with
            // hammer1" may carry events.
            const bool isHammerCopy = animation.getName().rfind("dovu hitting with hammer", 0) == 0;
            if (!announces && !isHammerCopy) {
                SCOPED_TRACE(animation.getName());
                // Every other animation must have no events at all.
                EXPECT_TRUE(animation.getEvents().empty());
            }
        }
    }
}

TEST_F(BundledSkeletonsTest, DovuHasWhatThePlayersMonsterAsksFor)
{
    auto dovu = load("dovu");
    expectAnimations(*dovu,
                     {"dovu blinking", "dovu_happy_blinking", "dovu_det_blinking", "pulsating head", "idle",
                      "dovu hitting with hammer", "dovu hitting with hammer1", "dovu hitting with hammer 1",
                      "dovu hitting with maul", "dovu with chain", "dovu_throwing_war_hammer", "shock_2", "slime",
                      "eyes _rotating_2"});
    // The faces the game sets on the head slot.
    for (const std::string face :
         {"Dovu_attack", "dovu_final_happy1", "dovu_final_surprised", "determined_max_final", "dovu_final_sad1"}) {
        EXPECT_TRUE(dovu->setAttachment("Dovu_head", face)) << face;
    }
    for (const std::string shield : {"magic_shield", "dry_shield", ""}) {
        EXPECT_TRUE(dovu->setAttachment("magic_shield", shield)) << shield;
    }
    EXPECT_TRUE(dovu->setSkin("blue"));
    EXPECT_TRUE(dovu->setSkin("yellow"));

    // The looped hammer strikes (9) once a loop; the maul (45) too; the throw releases (18) once.
    EXPECT_EQ(eventsOf(*dovu, "dovu hitting with hammer 1", true, 3.0), (std::vector<int>{9, 9, 9}));
    // Looping for 1.2 s must give exactly one maul impact of 45.
    EXPECT_EQ(eventsOf(*dovu, "dovu hitting with maul", true, 1.2), (std::vector<int>{45}));
    // Played once over 1.0 s, the throw releases exactly once with 18.
    EXPECT_EQ(eventsOf(*dovu, "dovu_throwing_war_hammer", false, 1.0), (std::vector<int>{18}));
}

TEST_F(BundledSkeletonsTest, TikTokHasWhatTheFirstVillainAsksFor)
{
    auto tiktok = load("tiktok");
    // A subset of the animations listed for "tiktok" in bundledSkeletons(), checked on their own.
    expectAnimations(*tiktok, {"idle", "antenna_glow", "blue_red_eye", "rt_hand", "lt_hand", "death", "attack"});
}

} // namespace
} // namespace quorvane
