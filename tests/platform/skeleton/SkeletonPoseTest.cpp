// Posing a skeleton from its keyframes: the two-bone fixture played for 1.5 s
// on the director's clock, skins, attachments, the setup pose, flips and the
// bounding box.
#include <gtest/gtest.h>

#include <string>

#include "SkeletonTest.h"

namespace quorvane {
namespace {

// Tests that play the two-bone fixture on the director's manual clock and read back its bones,
// slots and bounds through SkeletonNode and its Skeleton. step() advances the director, which
// moves the animation state, applies it to the skeleton and updates world transforms, so each
// check follows a step. Skins, attachments and the setup pose are changed through the node, and
// bounding boxes are read both in the skeleton's own space and in the parent's space.
class SkeletonPoseTest : public SkeletonTest {};

TEST_F(SkeletonPoseTest, SetupPoseFollowsTheFileAndTheLoadScale)
{
    auto node = addFixture("two_bones");
    ASSERT_FALSE(node->isEmpty());
    const Bone* arm = node->getSkeleton().findBone("arm");
    ASSERT_NE(arm, nullptr);
    // The arm bone sits at (20, 40) from the body bone, which stands at the origin.
    EXPECT_DOUBLE_EQ(arm->getWorldX(), 20.0);
    EXPECT_DOUBLE_EQ(arm->getWorldY(), 40.0);
    // Body 40 x 60 standing on the origin; the arm (30 wide, 15 out) reaches x = 50.
    const Rect box = node->getSkeleton().getBounds().value();
    EXPECT_DOUBLE_EQ(box.getMinX(), -20.0);
    EXPECT_DOUBLE_EQ(box.getMaxX(), 50.0);
    EXPECT_DOUBLE_EQ(box.getMinY(), 0.0);
    EXPECT_DOUBLE_EQ(box.getMaxY(), 60.0);

    // A load scale of 0.5 halves bone offsets and sizes: the arm at x = 10 and a body 30 high.
    auto half = addFixture("two_bones", 0.5);
    EXPECT_DOUBLE_EQ(half->getSkeleton().findBone("arm")->getWorldX(), 10.0);
    EXPECT_DOUBLE_EQ(half->getSkeleton().getBounds()->size.height, 30.0);
}

TEST_F(SkeletonPoseTest, BonesAndSlotsTakeTheirKeyframesOverOneAndAHalfSeconds)
{
    auto node = addFixture("two_bones");
    ASSERT_TRUE(node->setAnimation(0, "wave", false));

    struct Expected {
        double time;
        double armRotation;
        // Body translation from (0, 0) to (30, 12) at 0.75 s gives (10, 4) at 0.25 s, one third of
        // the way.
        double bodyX;
        double bodyY;
        // Scale keys run 1 to 2 from 0.5 s to 1.5 s, so 1.25 at 0.75 s; scale Y is checked as 1 −
        // (scaleX − 1) / 2.
        double armScaleX;
        const char* armAttachment;
        // Alpha falls linearly from 1 at 0 to 0 at 1.5 s, so 1 − t / 1.5.
        double bodyAlpha;
    };
    // Rotation keys 0, 90 (0.5 s), 45 stepped (1.0 s), 0 (1.5 s); translation
    // keys (0, 0), (30, 12) at 0.75 s, (0, 0); scale starts at 0.5 s.
    const Expected table[] = {
        {0.25, 45.0, 10.0, 4.0, 1.0, "arm", 1.0 - 0.25 / 1.5},
        {0.5, 90.0, 20.0, 8.0, 1.0, "arm", 1.0 - 0.5 / 1.5},
        {0.75, 67.5, 30.0, 12.0, 1.25, "arm", 0.5},
        {1.0, 45.0, 20.0, 8.0, 1.5, "arm_alt", 1.0 - 1.0 / 1.5},
        {1.25, 45.0, 10.0, 4.0, 1.75, "arm_alt", 1.0 - 1.25 / 1.5},
        {1.5, 0.0, 0.0, 0.0, 2.0, "arm_alt", 0.0},
    };
    double now = 0.0;
    for (const Expected& row : table) {
        // Steps by the difference from the previous row, so the clock lands on each row's time.
        step(row.time - now);
        now = row.time;
        SCOPED_TRACE("at " + std::to_string(row.time) + " s");
        const Skeleton& skeleton = node->getSkeleton();
        const Bone& body = skeleton.getBones()[0];
        const Bone& arm = skeleton.getBones()[1];
        // At 0.75 s the arm is half-way from 90 to the 45 key, 67.5; the stepped 45 then holds
        // until the 0 key at 1.5 s.
        EXPECT_NEAR(arm.getRotation(), row.armRotation, 1e-6);
        EXPECT_NEAR(body.getX(), row.bodyX, 1e-6);
        EXPECT_NEAR(body.getY(), row.bodyY, 1e-6);
        EXPECT_NEAR(arm.getScaleX(), row.armScaleX, 1e-6);
        EXPECT_NEAR(arm.getScaleY(), 1.0 - (row.armScaleX - 1.0) / 2.0, 1e-6);
        // World transforms follow the parent: the arm hangs at (20, 40) from the body.
        EXPECT_NEAR(arm.getWorldX(), row.bodyX + 20.0, 1e-6);
        EXPECT_NEAR(arm.getWorldY(), row.bodyY + 40.0, 1e-6);
        // The body is not turned by this animation, so the arm's world rotation is its own
        // rotation.
        EXPECT_NEAR(arm.getWorldRotation(), row.armRotation, 1e-6);
        EXPECT_EQ(skeleton.getSlots()[1].getAttachmentName(), row.armAttachment);
        EXPECT_NEAR(skeleton.getSlots()[0].getColor().a, row.bodyAlpha, 1e-6);
        EXPECT_NEAR(skeleton.getSlots()[0].getColor().g, row.bodyAlpha, 1e-6);
    }
    // The one-shot is over and its track freed; its last pose stays.
    EXPECT_EQ(node->getState().getTrackCount(), 0u);
    // Stepping on after the end changes nothing: scale X stays 2.0.
    step(0.5);
    EXPECT_NEAR(node->getSkeleton().getBones()[1].getScaleX(), 2.0, 1e-9);
}

TEST_F(SkeletonPoseTest, LoopingAnimationRepeatsItsKeysAndSmoothCurvesEase)
{
    auto node = addFixture("two_bones");
    node->setAnimation(0, "idle", true);
    const Bone& body = node->getSkeleton().getBones()[0];
    step(0.25);
    // Linear half-way to the 10-degree key.
    EXPECT_NEAR(body.getRotation(), 5.0, 1e-6);
    // At 0.85 s the body is 0.35 s into the 0.5 s span, a fraction of 0.7; smoothstep 0.7² × (3 −
    // 1.4) = 0.784 leaves 10 × 0.216 = 2.16 degrees.
    step(0.6);
    // 0.7 of the way from the smooth key back to 0: eased (linear would give 3).
    EXPECT_NEAR(body.getRotation(), 10.0 * (1.0 - (0.7 * 0.7 * (3.0 - 2.0 * 0.7))), 1e-6);
    // Second loop: the same pose one duration later.
    step(0.4);
    // 1.25 s into a 1 s loop is 0.25 s into the second pass, the same 5 degrees.
    EXPECT_NEAR(body.getRotation(), 5.0, 1e-6);
}

TEST_F(SkeletonPoseTest, PausingTheDirectorFreezesTheSkeleton)
{
    auto node = addFixture("two_bones");
    node->setAnimation(0, "wave", false);
    step(0.5);
    director().pause();
    // While paused the clock moves but the animation does not: the arm stays at its 0.5 s rotation
    // of 90.
    step(1.0);
    EXPECT_NEAR(node->getSkeleton().getBones()[1].getRotation(), 90.0, 1e-6);
    director().resume();
    step(0.25);
    // After resuming, 0.25 s more reaches 0.75 s of "wave", 67.5 degrees.
    EXPECT_NEAR(node->getSkeleton().getBones()[1].getRotation(), 67.5, 1e-6);
}

TEST_F(SkeletonPoseTest, HigherTracksWinAndMixesCrossFade)
{
    auto node = addFixture("two_bones");
    const Bone& arm = node->getSkeleton().getBones()[1];
    node->setAnimation(0, "lower", true);
    node->setAnimation(5, "raise", true);
    step(kFrame);
    // Track 5's "raise" holds the arm at 90 over track 0's "lower".
    EXPECT_NEAR(arm.getRotation(), 90.0, 1e-9);

    node->clearTrack(5);
    node->setAnimation(0, "raise", true);
    // The mix is set before track 0 switches from "raise" to "lower", and one frame of "raise" is
    // applied first so the fade starts from 90.
    node->setMix("raise", "lower", 0.5);
    step(kFrame);
    node->setAnimation(0, "lower", true);
    step(0.25);
    // Half of the 0.5 s mix: 90 blended half-way to 0 gives 45.
    EXPECT_NEAR(arm.getRotation(), 45.0, 1e-6);
    step(0.25);
    EXPECT_NEAR(arm.getRotation(), 0.0, 1e-6);
}

TEST_F(SkeletonPoseTest, SkinsAttachmentsAndTheSetupPose)
{
    auto node = addFixture("two_bones");
    Skeleton& skeleton = node->getSkeleton();
    const Slot& body = skeleton.getSlots()[0];
    const Slot& arm = skeleton.getSlots()[1];
    const auto& regions = skeleton.getData().getAtlas()->getRegions();
    // Reads region.value(), so it needs the slot to have an attachment with a region.
    auto regionOf = [&](const Slot& slot) { return regions[slot.getAttachment()->region.value()].name; };

    EXPECT_EQ(regionOf(body), "body");
    EXPECT_TRUE(node->setSkin("red"));
    EXPECT_EQ(regionOf(body), "body_red");
    // Attachments the skin lacks come from the default skin.
    EXPECT_TRUE(node->setAttachment("arm", "arm_alt"));
    EXPECT_EQ(regionOf(arm), "arm_alt");
    EXPECT_TRUE(node->setSkin("default"));
    EXPECT_EQ(regionOf(body), "body");

    SkeletonLogCapture log;
    EXPECT_FALSE(node->setSkin("green"));
    EXPECT_FALSE(node->setAttachment("arm", "claw"));
    EXPECT_FALSE(node->setAttachment("tail", "arm"));
    // Each of the three failed calls logs one line, and the arm keeps arm_alt.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(regionOf(arm), "arm_alt");

    // An empty name shows nothing; the bounding box shrinks to the body.
    EXPECT_TRUE(node->setAttachment("arm", ""));
    EXPECT_EQ(arm.getAttachment(), nullptr);
    // Width 40 is the body alone; the arm no longer reaches x = 50.
    EXPECT_DOUBLE_EQ(node->boundingBox().size.width, 40.0);

    node->setAnimation(0, "wave", false);
    step(0.75);
    node->clearTracks();
    // Restores the file's bones, slot attachments and colours after 0.75 s of "wave" had moved
    // them.
    node->setToSetupPose();
    EXPECT_EQ(arm.getAttachmentName(), "arm");
    EXPECT_DOUBLE_EQ(skeleton.getBones()[1].getRotation(), 0.0);
    EXPECT_DOUBLE_EQ(skeleton.getBones()[0].getX(), 0.0);
    EXPECT_DOUBLE_EQ(body.getColor().a, 1.0);
}

TEST_F(SkeletonPoseTest, BoundingBoxIsInTheParentsSpaceAndFlipsToggle)
{
    auto node = addFixture("two_bones");
    node->setPosition(Point{300, 100});
    node->setScale(2.0);
    Rect box = node->boundingBox();
    // Node scale 2 doubles the skeleton's −20 to 50 and 0 to 60 before the offset to (300, 100).
    EXPECT_DOUBLE_EQ(box.getMinX(), 300.0 - 40.0);
    EXPECT_DOUBLE_EQ(box.getMaxX(), 300.0 + 100.0);
    EXPECT_DOUBLE_EQ(box.getMinY(), 100.0);
    EXPECT_DOUBLE_EQ(box.getMaxY(), 100.0 + 120.0);

    // Every flip mirrors again, whatever value it is given.
    node->setFlipX(true);
    EXPECT_TRUE(node->isFlipX());
    box = node->boundingBox();
    // Mirrored in X, the skeleton's −20 to 50 becomes −50 to 20, doubled to −100 to 40.
    EXPECT_DOUBLE_EQ(box.getMinX(), 300.0 - 100.0);
    EXPECT_DOUBLE_EQ(box.getMaxX(), 300.0 + 40.0);
    node->setFlipX(true);
    EXPECT_FALSE(node->isFlipX());
    // Toggled back, the right edge is again 300 + 100.
    EXPECT_DOUBLE_EQ(node->boundingBox().getMaxX(), 400.0);

    node->setFlipY(false);
    EXPECT_TRUE(node->isFlipY());
    EXPECT_DOUBLE_EQ(node->boundingBox().getMinY(), 100.0 - 120.0);
    // Bone world positions stay in the skeleton's own space, without the node's position and
    // scale, so the mirrored arm is at −40 rather than −80.
    EXPECT_DOUBLE_EQ(node->getSkeleton().findBone("arm")->getWorldY(), -40.0);
}

} // namespace
} // namespace quorvane
