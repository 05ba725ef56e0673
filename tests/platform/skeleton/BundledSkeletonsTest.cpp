// The characters built from content/skeletons into the bundle: each loads
// cleanly with its page image, and has the animations, slots, attachments,
// skins and events the characters ask for by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonTest.h"
#include "platform/engine/Image.h"
#include "platform/foundation/Bundle.h"

namespace quorvane {
namespace {

class BundledSkeletonsTest : public SkeletonTest {
protected:
    // The character as the game loads it: "<name>/<name>.json" at scale 0.5.
    std::shared_ptr<SkeletonNode> load(const std::string& name)
    {
        SkeletonLogCapture log;
        auto node = SkeletonNode::create(name + "/" + name + ".json", name + "/" + name + ".atlas", 0.5);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_FALSE(node->isEmpty());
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
        node.setEventListener([&](int, const SkeletonEvent& event) { values.push_back(event.intValue); });
        node.setAnimation(0, animation, loop);
        step(seconds);
        node.clearTracks();
        node.setEventListener(nullptr);
        return values;
    }
};

TEST_F(BundledSkeletonsTest, PagesMatchTheirAtlases)
{
    for (const std::string name : {"dovu", "tiktok"}) {
        SCOPED_TRACE(name);
        auto node = load(name);
        const auto& atlas = node->getSkeleton().getData().getAtlas();
        ASSERT_NE(atlas, nullptr);
        ASSERT_EQ(atlas->getPages().size(), 1u);
        const AtlasPage& page = atlas->getPages()[0];
        const auto path = Bundle::mainBundle().pathForResource(page.texturePath, "");
        ASSERT_TRUE(path.has_value()) << page.texturePath;
        const auto image = Image::loadFile(*path);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->getWidth(), page.width);
        EXPECT_EQ(image->getHeight(), page.height);
        // Standing on its feet (the shadow reaches a little below them).
        const Rect box = node->boundingBox();
        EXPECT_NEAR(box.getMinY(), 0.0, 12.0);
        EXPECT_GT(box.size.height, 100.0);
    }
}

TEST_F(BundledSkeletonsTest, DovuHasWhatThePlayersMonsterAsksFor)
{
    auto dovu = load("dovu");
    expectAnimations(*dovu, {"dovu blinking", "dovu_happy_blinking", "dovu_det_blinking", "pulsating head", "idle",
                             "dovu hitting with hammer", "dovu hitting with hammer1", "dovu hitting with hammer 1",
                             "dovu hitting with maul", "dovu with chain", "dovu_throwing_war_hammer", "shock_2",
                             "slime", "eyes _rotating_2"});
    for (const std::string face : {"Dovu_attack", "dovu_final_happy1", "dovu_final_surprised", "determined_max_final",
                                   "dovu_final_sad1"}) {
        EXPECT_TRUE(dovu->setAttachment("Dovu_head", face)) << face;
    }
    for (const std::string shield : {"magic_shield", "dry_shield", ""}) {
        EXPECT_TRUE(dovu->setAttachment("magic_shield", shield)) << shield;
    }
    EXPECT_TRUE(dovu->setSkin("blue"));
    EXPECT_TRUE(dovu->setSkin("yellow"));

    // The looped hammer strikes (9) once a loop; the maul (45) too; the throw releases (18) once.
    EXPECT_EQ(eventsOf(*dovu, "dovu hitting with hammer 1", true, 3.0), (std::vector<int>{9, 9, 9}));
    EXPECT_EQ(eventsOf(*dovu, "dovu hitting with maul", true, 1.2), (std::vector<int>{45}));
    EXPECT_EQ(eventsOf(*dovu, "dovu_throwing_war_hammer", false, 1.0), (std::vector<int>{18}));
}

TEST_F(BundledSkeletonsTest, TikTokHasWhatTheFirstVillainAsksFor)
{
    auto tiktok = load("tiktok");
    expectAnimations(*tiktok, {"idle", "antenna_glow", "blue_red_eye", "rt_hand", "lt_hand", "death", "attack"});
}

} // namespace
} // namespace quorvane
