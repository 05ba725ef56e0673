// A figure asks for a new frame only when its pose changes: a held pose
// (a looping animation of one key) lets a still screen rest, a moving one
// redraws every frame, and a change of attachment is a change.
#include <gtest/gtest.h>

#include "SkeletonTest.h"
#include "platform/engine/RedrawFlag.h"

namespace quorvane {
namespace {

class SkeletonRedrawTest : public SkeletonTest {
protected:
    // How many of the next `frames` frames were asked for.
    int framesAskedFor(int frames)
    {
        int asked = 0;
        for (int i = 0; i < frames; ++i) {
            RedrawFlag::clear();
            step(kFrame);
            asked += RedrawFlag::isMarked() ? 1 : 0;
        }
        return asked;
    }
};

TEST_F(SkeletonRedrawTest, OnlyAPoseThatChangesAsksForAFrame)
{
    struct Case {
        const char* animation;
        int atLeast;
        int atMost;
    };
    // 30 frames after the first: "raise" holds the arm up, "idle" sways the
    // body all the time, "hide_arm" takes the arm away once (0.2 s) and
    // loops on the same pose after.
    for (const Case& c : {Case{"raise", 0, 0}, Case{"idle", 28, 30}, Case{"hide_arm", 0, 0}}) {
        SCOPED_TRACE(c.animation);
        auto node = addFixture("two_bones");
        ASSERT_TRUE(node->setAnimation(0, c.animation, true));
        step(kFrame * 2);
        const int asked = framesAskedFor(30);
        EXPECT_GE(asked, c.atLeast);
        EXPECT_LE(asked, c.atMost);
        node->removeFromParent();
    }
    auto node = addFixture("two_bones");
    ASSERT_TRUE(node->setAnimation(0, "raise", true));
    step(kFrame * 2);
    ASSERT_EQ(framesAskedFor(5), 0);
    node->setAnimation(0, "hide_arm", false);
    EXPECT_GE(framesAskedFor(1), 1) << "the arm leaving is drawn";
}

} // namespace
} // namespace quorvane
