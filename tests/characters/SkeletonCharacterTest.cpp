// Skeleton characters on the manual clock: idle tracks and one-shots, the
// damage queue and its callbacks, surprise, timeline-event listeners,
// scaling, and what removing a character's node lets go of.
#include "SkeletonCharacterTest.h"

#include <gtest/gtest.h>

#include "characters/animation/SkeletonEventValue.h"
#include "characters/events/BaseEvent.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/skeleton/SkeletonEvent.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

// With default options the three idle loops fill tracks 0 to 2 in the order they were added, so
// the first free track is 3. The number playAnimation returns is one above the track the one-shot
// lands on: 4 for track 3, then 5 for track 4, whether the one-shot loops or not.
TEST_F(SkeletonCharacterTest, IdleLoopsTakeTheFirstTracksAndEveryOneShotANewOne)
{
    auto tiktok = makeTikTok();
    EXPECT_EQ(playing(*tiktok, 0), "idle");
    EXPECT_EQ(playing(*tiktok, 1), "antenna_glow");
    EXPECT_EQ(playing(*tiktok, 2), "blue_red_eye");
    EXPECT_EQ(tiktok->nextAvailableTrack(), 3);

    EXPECT_EQ(tiktok->playAnimation("attack", false), 4);
    EXPECT_EQ(playing(*tiktok, 3), "attack");
    EXPECT_EQ(tiktok->playAnimation("attack", true), 5);
    EXPECT_EQ(playing(*tiktok, 4), "attack");

    // Switched off, the loops that may not always play stop; the others restart.
    step(0.5);
    tiktok->setIdleAnimations(false);
    EXPECT_EQ(playing(*tiktok, 0), "");
    EXPECT_EQ(playing(*tiktok, 1), "");
    EXPECT_EQ(playing(*tiktok, 2), "blue_red_eye");
    // A track time of 0 after half a second shows the loop on track 2 was started again, not left
    // running.
    EXPECT_DOUBLE_EQ(tiktok->skeletonNode()->getState().getCurrent(2)->trackTime, 0.0);

    // With the idle loops off, death takes track 0.
    tiktok->stopOtherAnimationsAndStart("death", false);
    EXPECT_EQ(playing(*tiktok, 0), "death");
    // Even a name that never played empties track 0 here.
    tiktok->stopAnimation("never started");
    EXPECT_EQ(playing(*tiktok, 0), "");
    // resetCharacter brings back the idle loops that setIdleAnimations(false) stopped.
    tiktok->resetCharacter();
    EXPECT_EQ(playing(*tiktok, 0), "idle");
    EXPECT_EQ(playing(*tiktok, 1), "antenna_glow");
}

// Hits queued at 0.5 s do not start while the first idle loop runs, so at 1.5 s track 3 is still
// empty.
TEST_F(SkeletonCharacterTest, DamageWaitsForTheFirstIdleLoopThenPlaysInOrderAndIdlesReturn)
{
    auto tiktok = makeTikTok();
    step(0.5);
    enqueue(*tiktok, LifeStatusFirstHit, "first");
    enqueue(*tiktok, LifeStatusSecondHit, "second");
    step(1.0);
    EXPECT_EQ(playing(*tiktok, 3), "");
    EXPECT_EQ(playing(*tiktok, 0), "idle");

    step(0.6); // the idle loop ends at 2.0 s
    // Once the loop ends, the first hit takes track 3 and track 0 stops, while the loop on track
    // 2, added as one that may always play, keeps going.
    EXPECT_EQ(playing(*tiktok, 3), "rt_hand");
    EXPECT_EQ(playing(*tiktok, 0), "");
    EXPECT_EQ(playing(*tiktok, 2), "blue_red_eye");

    step(3.0);
    // In seconds from origin, the first hit starts at 2.0 and lasts kHit, so its callback notes
    // 3.0. The second follows at once and ends at 4.0, and with the queue empty the idle loops
    // come back.
    EXPECT_EQ(notes, (std::vector<std::string>{"first@3.0", "second@4.0"}));
    EXPECT_EQ(tiktok->queuedAnimationCount(), 0u);
    EXPECT_EQ(playing(*tiktok, 0), "idle");
    EXPECT_EQ(playing(*tiktok, 1), "antenna_glow");
}

TEST_F(SkeletonCharacterTest, DeathCallsBackAndTheIdleLoopsStayOff)
{
    auto tiktok = makeTikTok();
    enqueue(*tiktok, LifeStatusDead, "dead");
    // Death also waits for the idle loop: 2.0 s plus kDeath of 1.2 puts the callback at 3.2, and
    // the extra 0.1 s lets it fire.
    step(kIdleLoop + kDeath + 0.1);
    EXPECT_EQ(notes, (std::vector<std::string>{"dead@3.2"}));
    // After death tracks 0 and 1 stay empty, and only the always-playing loop on track 2 runs.
    EXPECT_EQ(playing(*tiktok, 0), "");
    EXPECT_EQ(playing(*tiktok, 1), "");
    EXPECT_EQ(playing(*tiktok, 2), "blue_red_eye");
    // Anything queued after death waits for a first idle loop that never comes.
    enqueue(*tiktok, LifeStatusFirstHit, "late");
    step(5.0);
    // Five more seconds bring no second note, and the late entry is still counted in the queue.
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_EQ(tiktok->queuedAnimationCount(), 1u);
}

TEST_F(SkeletonCharacterTest, WhenDamageStartsAtOnce)
{
    // Each case builds a fresh character and checks when the hit's callback comes, counted from
    // that case's own origin.
    struct Case {
        const char* name;
        // In order: idles, damage, surprise.
        Options options;
        bool surpriseFirst;
        int lifeStatus;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"no idle loops: at once", {false, true, false}, false, LifeStatusDead, {"hit@1.2"}},
        {"after a surprise: at once", {true, true, true}, true, LifeStatusFirstHit, {"hit@1.0"}},
        {"no such stage: called back before any time passes",
         {true, false, false},
         false,
         LifeStatusSecondHit,
         {"hit@0.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notes.clear();
        // The clock runs on across cases, so each case counts from its own start.
        origin = clock().now();
        auto tiktok = makeTikTok(c.options);
        if (c.surpriseFirst) {
            tiktok->showSurprise();
            // The surprise replaces the loop that may always play.
            EXPECT_EQ(playing(*tiktok, 2), "attack");
        }
        enqueue(*tiktok, c.lifeStatus, "hit");
        // 1.55 s is past the longest stage here (kDeath, 1.2 s) and short of the idle loop's 2.0
        // s. A hit that waited for the loop would therefore note nothing.
        step(1.55);
        // Without idle loops death plays at once and ends at 1.2. After a surprise the first hit
        // starts at once and ends at 1.0. With no damage stages the callback is noted at 0.0.
        EXPECT_EQ(notes, c.expected);
        // Takes the character's root node off the scene so it does not stay there into the next
        // case.
        tiktok->onBeforeExit();
    }
}

TEST_F(SkeletonCharacterTest, DamageWaitingForTheIdleLoopPlaysOnceASurpriseStopsTheLoop)
{
    // A story's monster is hit while its loops run, then shows its surprise:
    // the loop whose end the hit waited for never ends now.
    struct Case {
        const char* name;
        bool anotherHitAfterTheSurprise;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"nothing queued after the surprise", false, {"first@1.5"}},
        {"another hit queued after the surprise", true, {"first@1.5", "second@2.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notes.clear();
        origin = clock().now();
        // Idle loops, damage stages and a surprise are all registered.
        auto tiktok = makeTikTok(Options{true, true, true});
        step(0.5);
        // At 0.5 s the first idle loop is still running, so this hit would wait for the loop's
        // end.
        enqueue(*tiktok, LifeStatusFirstHit, "first");
        tiktok->showSurprise();
        if (c.anotherHitAfterTheSurprise) {
            enqueue(*tiktok, LifeStatusSecondHit, "second");
        }
        // Four seconds cover the loop and two hits. The notes show the first hit started with the
        // surprise at 0.5 s and ended at 1.5, and a second one followed it to 2.5.
        step(kIdleLoop + 2.0 * kHit);
        EXPECT_EQ(notes, c.expected);
        EXPECT_EQ(tiktok->queuedAnimationCount(), 0u);
        tiktok->onBeforeExit();
    }
}

TEST_F(SkeletonCharacterTest, AnAppendNeverRestartsTheEntryPlaying)
{
    // Without idle loops the damage stages play at once on track 0.
    auto lock = makeTikTok(Options{false, true, false});
    enqueue(*lock, LifeStatusFirstHit, "first");
    EXPECT_EQ(playing(*lock, 0), "rt_hand");
    step(0.5);
    enqueue(*lock, LifeStatusSecondHit, "second");
    // Appending the second hit half a second in leaves the first at track time 0.5 instead of
    // starting it over.
    EXPECT_NEAR(lock->skeletonNode()->getState().getCurrent(0)->trackTime, 0.5, 1e-6);
    step(2.0);
    // The second hit waits for the first: 1.0, then 2.0.
    EXPECT_EQ(notes, (std::vector<std::string>{"first@1.0", "second@2.0"}));
}

TEST_F(SkeletonCharacterTest, AOneShotDuringAQueuedAnimationTakesATrackOfItsOwn)
{
    auto tiktok = makeTikTok();
    enqueue(*tiktok, LifeStatusFirstHit, "first");
    // At 2.2 s the first hit, started when the idle loop ended at 2.0, plays on track 3.
    step(kIdleLoop + 0.2);
    ASSERT_EQ(playing(*tiktok, 3), "rt_hand");
    // The one-shot goes to track 4, returned as 5, and the queued hit keeps track 3.
    EXPECT_EQ(tiktok->playAnimation("attack", false), 5);
    EXPECT_EQ(playing(*tiktok, 3), "rt_hand");
    EXPECT_EQ(playing(*tiktok, 4), "attack");
    step(1.0);
    EXPECT_EQ(notes, (std::vector<std::string>{"first@3.0"}));
}

TEST_F(SkeletonCharacterTest, TimelineListenersOfOneValueAllFireAndMayRemoveEachOther)
{
    auto dovu = std::make_shared<SkeletonCharacter>();
    dovu->setName("dovu");
    dovu->onAfterInit();
    dovu->addToParent(*scene, 1);
    // Three distinct targets. Each listener's last argument is the string it notes when it fires.
    auto hammer = std::make_shared<int>(1);
    auto other = std::make_shared<int>(2);
    auto maul = std::make_shared<int>(3);
    std::vector<std::string> heard;
    auto note = [&heard](const std::any& data) { heard.push_back(std::any_cast<std::string>(data)); };
    dovu->addEventListener({hammer,
                            [&, note](const std::any& data) {
                                note(data);
                                dovu->removeEventListenerForTarget(other);
                            },
                            SkeletonEventHammerImpact, std::string("hammer")});
    dovu->addEventListener({other, note, SkeletonEventHammerImpact, std::string("other")});
    dovu->addEventListener({maul, note, SkeletonEventMaulImpact, std::string("maul")});

    dovu->playAnimation("dovu hitting with hammer", false);
    step(0.6);
    // Both hammer listeners heard the first impact, so a removal made during dispatch only takes
    // effect afterwards. The maul listener did not fire.
    EXPECT_EQ(heard, (std::vector<std::string>{"hammer", "other"}));
    dovu->onEventRaisedOnTrack(3, SkeletonEvent{"hammer_impact", SkeletonEventHammerImpact, 0.5});
    // Raised directly on a track, the next hammer impact reaches only the listener that remains.
    EXPECT_EQ(heard, (std::vector<std::string>{"hammer", "other", "hammer"}));
    dovu->removeEventListenerForTarget(std::make_shared<int>(1)); // an equal value, not the same target
    dovu->onEventRaisedOnTrack(3, SkeletonEvent{"maul_impact", SkeletonEventMaulImpact, 0.6});
    // The maul listener is still there, so removal matches the target pointer, not the value it
    // holds.
    EXPECT_EQ(heard.back(), "maul");
}

TEST_F(SkeletonCharacterTest, ScalingToAContextTwiceKeepsTheScale)
{
    auto tiktok = makeTikTok();
    tiktok->adjustScaleFor(CharacterContextBoard);
    const double first = tiktok->skeletonNode()->getScale();
    EXPECT_EQ(tiktok->context(), CharacterContextBoard);
    EXPECT_FLOAT_EQ(tiktok->originalScale(), static_cast<float>(first));
    // On the board, the node's box is as tall as getSizeByContext gives for that context.
    EXPECT_NEAR(tiktok->skeletonNode()->boundingBox().size.height, tiktok->getSizeByContext(CharacterContextBoard),
                1e-3);
    tiktok->adjustScaleFor(CharacterContextBoard);
    // The second call for the board leaves the scale where the first put it instead of scaling
    // again.
    EXPECT_DOUBLE_EQ(tiktok->skeletonNode()->getScale(), first);
    tiktok->adjustScaleFor(CharacterContextScene);
    EXPECT_NEAR(tiktok->skeletonNode()->getScale(), first * 200.0 / 121.0, 1e-9);
}

TEST_F(SkeletonCharacterTest, AFigureOverAnIconIsAFifteenthOfTheViewWide)
{
    auto tiktok = makeTikTok();
    const double wanted = director().getWinSize().width * IconWithText::OverlayWidthShare;
    // The skeleton node has no content size of its own: its box is its parts'.
    EXPECT_GT(tiktok->getFigureBoundingBox().size.width, 2.0 * wanted);
    auto widget = std::make_shared<IconWithText>();
    widget->addOverlayCharacter(tiktok);
    // Added over the icon, the figure's box is scaled down to the wanted width.
    EXPECT_NEAR(tiktok->getFigureBoundingBox().size.width, wanted, 1e-6);
}

TEST_F(SkeletonCharacterTest, RemovingTheNodeLetsGoOfEverythingThatHeldTheCharacter)
{
    std::weak_ptr<SkeletonCharacter> weak;
    {
        auto tiktok = makeTikTok();
        weak = tiktok;
        // The event takes the character as a Character.
        std::shared_ptr<Character> self = tiktok;
        auto event = BaseEvent::eventWithType(1, Point{}, self, nullptr, nullptr, 0);
        // An action holding an event that holds the character, detached as a
        // stopped jump is; a listener and a queued animation holding it too.
        auto pending = Sequence::create({DelayTime::create(5.0), CallFunc::create([event] {})});
        tiktok->runAction(pending);
        pending->stop();
        tiktok->addEventListener({tiktok, [](const std::any&) {}, SkeletonEventHammerImpact, event});
        tiktok->enqueueAnimationForEvent(
            AnimationTypeDamage, LifeStatusFirstHit, self, [](const std::any&) {}, event);
        tiktok->onBeforeExit();
        EXPECT_FALSE(tiktok->getRootNode()->isVisible());
        EXPECT_EQ(tiktok->getRootNode()->getParent(), nullptr);
    }
    // The weak pointer expiring shows that the stopped action, the listener and the queued entry
    // all let the character go.
    EXPECT_TRUE(weak.expired());
}

TEST_F(SkeletonCharacterTest, ANodeOutlivingItsCharacterCallsNothing)
{
    std::shared_ptr<SkeletonNode> node;
    {
        auto tiktok = makeTikTok();
        enqueue(*tiktok, LifeStatusFirstHit, "first");
        node = tiktok->skeletonNode();
    }
    // Four seconds would cover the idle loop and the hit, which ends at 3.0. With the character
    // gone, no callback is noted.
    step(4.0);
    EXPECT_TRUE(notes.empty());
}

TEST_F(SkeletonCharacterTest, AMissingSkeletonStillAnswersEverything)
{
    auto ghost = std::make_shared<SkeletonCharacter>();
    ghost->setName("no_such_character");
    ghost->addAnimation("death", false, AnimationTypeDamage, LifeStatusDead);
    ghost->onAfterInit();
    // The lookup path is built from the name as <name>/<name>.json and <name>/<name>.atlas.
    EXPECT_EQ(ghost->getLookupPath(),
              (std::pair<std::string, std::string>{"no_such_character/no_such_character.json",
                                                   "no_such_character/no_such_character.atlas"}));
    ASSERT_TRUE(ghost->skeletonNode());
    // With no such files the node exists but is empty.
    EXPECT_TRUE(ghost->skeletonNode()->isEmpty());
    ghost->adjustScaleFor(CharacterContextBoard);
    // Scaling an empty node leaves it at 1.0.
    EXPECT_EQ(ghost->skeletonNode()->getScale(), 1.0);
    ghost->addToParent(*scene, 1);
    enqueue(*ghost, LifeStatusDead, "gone");
    step(0.2);
    // The queued death is still called back within 0.2 s, though nothing plays.
    EXPECT_EQ(notes.size(), 1u);
}

} // namespace
} // namespace quorvane
