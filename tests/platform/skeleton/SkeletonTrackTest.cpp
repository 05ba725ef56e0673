// Tracks and listeners on the director's manual clock: when start, end,
// complete and event listeners fire, queued and chained animations, sparse
// track numbers and animations the skeleton lacks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SkeletonTest.h"

namespace quorvane {
namespace {

class SkeletonTrackTest : public SkeletonTest {
protected:
    // Listens to every listener of the node, noting "<frame> <what> <track> [<value>]".
    void record(const std::shared_ptr<SkeletonNode>& node)
    {
        node->setStartListener([this](int track) { note("start", track); });
        node->setEndListener([this](int track) { note("end", track); });
        node->setCompleteListener([this](int track) { note("complete", track); });
        node->setEventListener([this](int track, const SkeletonEvent& event) {
            note(event.name, track, " " + std::to_string(event.intValue));
        });
    }

    void note(const std::string& what, int track, const std::string& value = "")
    {
        notes.push_back(std::to_string(frame()) + " " + what + " " + std::to_string(track) + value);
    }

    // Frames of 1/30 s since the test began.
    long frame() { return std::lround(clock().now() / kFrame); }

    std::vector<std::string> notes;
};

TEST_F(SkeletonTrackTest, CompletionAndEventListenersFireOnTheirFrames)
{
    auto node = addFixture("two_bones");
    record(node);
    // idle: 1 s loop with an event (9) at 0; wave: 1.5 s once, events 9 at 0.5 s and 99 at 1.0 s.
    node->setAnimation(0, "idle", true);
    node->setAnimation(3, "wave", false);
    step(3.0);
    const std::vector<std::string> expected = {
        "0 start 0",     "0 start 3",
        "1 impact 0 9", // the loop's first frame
        "15 impact 3 9", // 0.5 s
        "30 complete 0", "30 impact 0 9", "30 release 3 99", // 1.0 s: a loop ends, the next begins
        "45 complete 3", "45 end 3", // 1.5 s: the one-shot ends and leaves its track
        "60 complete 0", "60 impact 0 9", "90 complete 0",   "90 impact 0 9",
    };
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(node->getState().getTrackCount(), 1u);
}

TEST_F(SkeletonTrackTest, ListenersMayChangeTracksAsAQueueDoes)
{
    auto node = addFixture("two_bones");
    // As a character's animation queue: when the idle loop on track 0 ends,
    // stop it and play the one-shot on a new track; when that ends, idle again.
    int nextTrack = 1;
    std::vector<long> oneShotEnds;
    node->setCompleteListener([&](int track) {
        if (track == 0) {
            node->clearTrack(0);
            node->setAnimation(nextTrack, "wave", false);
        } else {
            oneShotEnds.push_back(frame());
            ++nextTrack;
            node->setAnimation(0, "idle", true);
        }
    });
    node->setAnimation(0, "idle", true);
    step(5.0);
    // idle 0..1, wave 1..2.5, idle 2.5..3.5, wave 3.5..5.
    EXPECT_EQ(oneShotEnds, (std::vector<long>{75, 150}));
    EXPECT_EQ(nextTrack, 3);
    EXPECT_EQ(node->getState().getTrackCount(), 1u);
    EXPECT_EQ(node->getState().getCurrent(0)->name, "idle");
}

TEST_F(SkeletonTrackTest, QueuedAnimationsStartWhenTheOneBeforeEnds)
{
    auto node = addFixture("two_bones");
    record(node);
    node->setAnimation(1, "hide_arm", false); // 0.2 s
    node->addAnimation(1, "wave", false); // then 1.5 s
    node->addAnimation(2, "hide_arm", false, 0.5); // an empty track waits 0.5 s
    step(2.0);
    const std::vector<std::string> expected = {
        "0 start 1",     "6 complete 1", "6 end 1",         "6 start 1", // 0.2 s: the queued one follows at once
        "15 start 2", // 0.5 s
        "21 impact 1 9", // 0.2 + 0.5 s; lower tracks report first
        "21 complete 2", "21 end 2",     "36 release 1 99", "51 complete 1", "51 end 1", // 0.2 + 1.5 s
    };
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(node->getState().getTrackCount(), 0u);
}

TEST_F(SkeletonTrackTest, TrackNumbersGrowWithoutBoundAndFinishedOnesAreFreed)
{
    auto node = addFixture("two_bones");
    int completions = 0;
    node->setCompleteListener([&](int) { ++completions; });
    node->setAnimation(0, "idle", true);
    for (int track = 1; track <= 500; ++track) {
        node->setAnimation(track, "hide_arm", false);
    }
    node->setAnimation(2'000'000'000, "hide_arm", false);
    EXPECT_EQ(node->getState().getTrackCount(), 502u);
    step(0.5);
    EXPECT_EQ(completions, 501);
    EXPECT_EQ(node->getState().getTrackCount(), 1u);

    SkeletonLogCapture log;
    EXPECT_FALSE(node->setAnimation(-1, "idle", true));
    EXPECT_EQ(node->getState().getTrackCount(), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SkeletonTrackTest, AnAnimationTheSkeletonLacksStillCompletes)
{
    auto node = addFixture("two_bones");
    record(node);
    SkeletonLogCapture log;
    EXPECT_FALSE(node->setAnimation(4, "dance", false));
    step(kFrame);
    EXPECT_FALSE(node->setAnimation(4, "dance", false));
    step(kFrame);
    const std::vector<std::string> expected = {"0 start 4", "1 complete 4", "1 end 4",
                                               "1 start 4", "2 complete 4", "2 end 4"};
    EXPECT_EQ(notes, expected);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("\"dance\""), std::string::npos);
}

TEST_F(SkeletonTrackTest, LeavingTheSceneDropsTheListeners)
{
    auto node = addFixture("two_bones");
    int completions = 0;
    node->setCompleteListener([&](int) { ++completions; });
    node->setAnimation(0, "idle", true);
    step(1.0);
    EXPECT_EQ(completions, 1);
    node->removeFromParentAndCleanup(false);
    scene->addChild(node);
    step(2.0);
    EXPECT_EQ(completions, 1);
    // Still animating after coming back.
    EXPECT_NE(node->getState().getCurrent(0), nullptr);
    EXPECT_GT(node->getState().getCurrent(0)->trackTime, 2.9);
}

} // namespace
} // namespace quorvane
