// Dispatch of character events: who reacts in which order, the propagation
// switch, the callback rule of the raise operations over a walk, powers added
// twice or during a dispatch, the other character of a context, and contexts
// that lack what powers need.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "CharacterTest.h"
#include "characters/LifeStatus.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/EventCallbackArguments.h"
#include "characters/events/EventType.h"

namespace quorvane {
namespace {

// Fixture of two bare characters in one context, monster as the good character and ruveduz as the
// bad one, with a shared log that every recording power writes to and lists of the callbacks'
// types and contexts.
class EventDispatchTest : public CharacterTest {
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        monster = std::make_shared<BaseCharacter>();
        ruveduz = std::make_shared<BaseCharacter>();
        // Which character is good and which is bad decides, for each dispatch, who counts as the
        // other character.
        context = contextFor(monster, ruveduz);
    }

    // All recorders write into the one fixture log, so entries from both characters interleave in
    // the order the powers actually run.
    std::shared_ptr<RecordingPower> addRecorder(BaseCharacter& character, const std::string& name,
                                                std::vector<int> types, RecordingPower::Reaction reaction = nullptr)
    {
        auto power = std::make_shared<RecordingPower>(name, std::move(types), log, std::move(reaction));
        character.powers().addObject(power);
        return power;
    }

    // An event aimed at `target` whose callback counts the follow-ups it fires for.
    std::shared_ptr<BaseEvent> countedEvent(int type, const std::shared_ptr<Character>& target, int callbackType)
    {
        // The int only serves as a non-null callback target: the 'without a target' case shows
        // that a callback fires only while a target is set.
        auto counter = std::make_shared<int>(0);
        return BaseEvent::eventWithType(
            type, Point{3, 2}, target, counter,
            [this](const std::any& object) {
                // The callback gets a std::any holding EventCallbackArguments; std::any_cast to a
                // const reference throws std::bad_any_cast if the any holds another type.
                const auto& arguments = std::any_cast<const EventCallbackArguments&>(object);
                callbacks.push_back(arguments.event->type());
                callbackContexts.push_back(arguments.context);
            },
            callbackType);
    }

    std::shared_ptr<BaseCharacter> monster;
    std::shared_ptr<BaseCharacter> ruveduz;
    std::shared_ptr<BaseEventContext> context;
    std::vector<std::string> log;
    std::vector<int> callbacks;
    std::vector<std::shared_ptr<EventContext>> callbackContexts;
};

TEST_F(EventDispatchTest, TheOtherCharacterReactsBeforeTheCharactersOwnPowersInTheirOrder)
{
    // Walk listens to 8 as well as 1, so only its 8 reaction appears; eat (10) and count (2) do
    // not match and stay silent.
    addRecorder(*monster, "walk", {EventTypeMidJump, EventTypeMoveTo});
    addRecorder(*monster, "eat", {EventTypeMoveEnded});
    addRecorder(*monster, "hop", {EventTypeMidJump});
    addRecorder(*ruveduz, "sting", {EventTypeMidJump});
    addRecorder(*ruveduz, "count", {EventTypeCountDown});

    monster->performActionsOnEvent(
        BaseEvent::eventWithType(EventTypeMidJump, Point{1, 1}, monster, nullptr, nullptr, 0), context);

    // Ruveduz's matching power hears the event first through its other-character hook, then the
    // monster's matching powers run in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"sting other 8", "walk 8", "hop 8"}));
}

TEST_F(EventDispatchTest, PropagationSwitchSilencesACharacterButNotTheRaisersCallback)
{
    struct Case {
        const char* name;
        bool monsterOn;
        bool ruveduzOn;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"both on", true, true, {"raise 1", "sting other 9", "land 9"}},
        {"off on the raiser's target", false, true, {"raise 1"}},
        {"off only on the opponent", true, false, {"raise 1", "land 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        callbacks.clear();
        auto raiser = std::make_shared<BaseCharacter>();
        auto walker = std::make_shared<BaseCharacter>();
        auto opponent = std::make_shared<BaseCharacter>();
        // The raiser is in neither role of this context, so the walker, as the good character, is
        // its other character; the walker's powers still do not react to 1, which none of them
        // listens to.
        auto chain = contextFor(walker, opponent);
        // The raiser's power raises 9 on the walker, carrying the callback on 9.
        auto power = std::make_shared<RecordingPower>(
            "raise", std::vector<int>{EventTypeMoveTo}, log,
            [walker](RecordingPower& self, const std::shared_ptr<Event>& event,
                     const std::shared_ptr<EventContext>& eventContext) {
                // Raises 9 straight on the walker with the payload Point{1, 0}; this follow-up is
                // what the raiser's callback waits for.
                self.raiseEventOnCharacter(EventTypeAfterMove, event, eventContext, Point{1, 0}, walker);
            });
        raiser->powers().addObject(power);
        walker->powers().addObject(std::make_shared<RecordingPower>("land", std::vector<int>{9}, log));
        opponent->powers().addObject(std::make_shared<RecordingPower>("sting", std::vector<int>{9}, log));
        // Each case switches propagation on the walker and on its opponent independently.
        walker->setIsEventPropogationEnabled(c.monsterOn);
        opponent->setIsEventPropogationEnabled(c.ruveduzOn);

        raiser->performActionsOnEvent(countedEvent(EventTypeMoveTo, raiser, EventTypeAfterMove), chain);

        EXPECT_EQ(log, c.expected);
        // In all three cases the callback fires once, even when the walker's switch silences every
        // reaction to the 9.
        EXPECT_EQ(callbacks, (std::vector<int>{EventTypeAfterMove}));
    }
}

TEST_F(EventDispatchTest, CallbacksFireOncePerFollowUpOfTheAwaitedTypeAfterItsWholeChain)
{
    // A three-step walk: each step raises 7 and 9, the walk ends with 10,
    // and a candy power on 10 raises 4 on the monster and 36 on the ruveduz.
    addRecorder(*monster, "walk", {EventTypeMoveTo}, [](RecordingPower& self, const auto& event, const auto& chain) {
        // Three passes raise three 9s, which is why waiting on 9 counts three callbacks.
        for (int step = 0; step < 3; ++step) {
            self.raiseEvent(EventTypeMoveStarted, event, chain);
            self.raiseEvent(EventTypeAfterMove, event, chain);
        }
        self.raiseEvent(EventTypeMoveEnded, event, chain);
    });
    addRecorder(*monster, "eat", {EventTypeMoveEnded}, [](RecordingPower& self, const auto& event, const auto& chain) {
        self.raiseEvent(EventTypeWrongCandyEaten, event, chain);
        // The 36 goes to the other character, ruveduz, with the life status as its int payload;
        // its callback still reaches the raiser's event, as the last case shows.
        self.raiseEventOnOtherCharacter(EventTypeHealthChanged, event, chain, static_cast<int>(LifeStatusSecondHit));
    });

    struct Case {
        const char* name;
        int callbackType;
        bool withTarget;
        std::size_t expectedCalls;
    };
    // The root event's own type never fires: callbacks answer only follow-ups raised while the
    // event is handled, counted once each after that follow-up's whole chain.
    const std::vector<Case> cases{
        {"on 10: once, at the end", EventTypeMoveEnded, true, 1},
        {"on 9: after every landing", EventTypeAfterMove, true, 3},
        {"on the dispatched event's own type: never", EventTypeMoveTo, true, 0},
        {"on 0: never", EventTypeNone, true, 0},
        {"without a target: never", EventTypeMoveEnded, false, 0},
        {"on a follow-up raised on the other character", EventTypeHealthChanged, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks.clear();
        callbackContexts.clear();
        auto event = countedEvent(EventTypeMoveTo, monster, c.callbackType);
        if (!c.withTarget) {
            // Dropping the callback target switches the callback off even though its type matches.
            event->setCallbackTarget(nullptr);
        }
        monster->performActionsOnEvent(event, context);
        // ASSERT stops the case before the loop could index past what was recorded.
        ASSERT_EQ(callbacks.size(), c.expectedCalls);
        for (std::size_t i = 0; i < callbacks.size(); ++i) {
            EXPECT_EQ(callbacks[i], c.callbackType);
            // Every callback gets the very context object given to the root dispatch, handed down
            // through the whole chain.
            EXPECT_EQ(callbackContexts[i], context);
        }
    }
}

TEST_F(EventDispatchTest, FollowUpsCarryTheParentsDataOrTheirOwnToTheirTarget)
{
    std::vector<std::shared_ptr<Event>> seen;
    auto keep = [&seen](RecordingPower&, const std::shared_ptr<Event>& event, const auto&) { seen.push_back(event); };
    addRecorder(*monster, "step", {EventTypeAfterMove}, keep);
    // Ruveduz hears the 34 through its own dispatch, because raiseEventOnOtherCharacter makes it
    // the target.
    addRecorder(*ruveduz, "quake", {EventTypeEarthquake}, keep);
    addRecorder(*monster, "jump", {EventTypeSuperJump}, [](RecordingPower& self, const auto& event, const auto& chain) {
        self.raiseEvent(EventTypeAfterMove, event, chain);
        self.raiseEventOnOtherCharacter(EventTypeEarthquake, event, chain, Point{4, 5});
    });

    monster->performActionsOnEvent(
        BaseEvent::eventWithType(EventTypeSuperJump, Point{2, 3}, monster, nullptr, nullptr, 0), context);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0]->target(), monster);
    // raiseEvent without its own data passes on the parent's payload, Point{2, 3}.
    EXPECT_EQ(seen[0]->data().getPoint(), (Point{2, 3}));
    EXPECT_EQ(seen[1]->target(), ruveduz);
    // With its own payload the follow-up carries Point{4, 5} instead of the parent's.
    EXPECT_EQ(seen[1]->data().getPoint(), (Point{4, 5}));
}

TEST_F(EventDispatchTest, APowerAddedTwiceRunsTwiceAndOneAddedDuringADispatchWaitsForTheNext)
{
    // Each creation makes a new recorder writing to the same log, so two additions give two
    // independent powers.
    PowerFactory::registry.add(
        "Echo", [this] { return std::make_shared<RecordingPower>("echo", std::vector<int>{EventTypeCountDown}, log); });
    monster->addPower("Echo");
    monster->addPower("Echo");
    // A power that adds another Echo (and, on the opponent, one more) while the dispatch runs.
    addRecorder(*monster, "grow", {EventTypeCountDown}, [this](RecordingPower&, const auto&, const auto&) {
        monster->addPower("Echo");
        ruveduz->addPower("Echo");
    });
    // An unregistered name adds nothing: the count stays at three, Echo, Echo and grow.
    monster->addPower("NoSuchPower");
    ASSERT_EQ(monster->powers().count(), 3u);

    monster->performActionsOnEvent(BaseEvent::eventWithType(EventTypeCountDown, 30, monster, nullptr, nullptr, 0),
                                   context);
    // The Echos added by grow during this dispatch do not run in it, and ruveduz had no power yet
    // to observe.
    EXPECT_EQ(log, (std::vector<std::string>{"echo 2", "echo 2", "grow 2"}));

    log.clear();
    monster->performActionsOnEvent(BaseEvent::eventWithType(EventTypeCountDown, 29, monster, nullptr, nullptr, 0),
                                   context);
    // The second dispatch shows all of them: ruveduz's Echo reacts first as the other character,
    // then the monster's four powers in order of addition, the last one added during the first
    // dispatch; grow adds two more that again wait.
    EXPECT_EQ(log, (std::vector<std::string>{"echo other 2", "echo 2", "echo 2", "grow 2", "echo 2"}));
}

// getOtherCharacter returns the bad character only for the good one; for the bad one, an outsider
// or null it returns the good one.
TEST_F(EventDispatchTest, TheOtherCharacterOfAnythingButTheGoodOneIsTheGoodOne)
{
    auto prop = std::make_shared<BaseCharacter>();
    struct Case {
        const char* name;
        std::shared_ptr<Character> argument;
        std::shared_ptr<Character> expected;
    };
    const std::vector<Case> cases{
        {"the good character", monster, ruveduz},
        {"the bad character", ruveduz, monster},
        {"a third character", prop, monster},
        {"none", nullptr, monster},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(context->getOtherCharacter(c.argument), c.expected);
    }
}

// Without land, a scene or any character no power runs at all, not even the target's own; with
// only the opponent missing, the target acts and nobody observes; a null context runs nothing.
TEST_F(EventDispatchTest, AContextLackingLandSceneOrAnyCharacterGivesPowersNothingToDo)
{
    addRecorder(*monster, "walk", {EventTypeMoveTo});
    addRecorder(*ruveduz, "watch", {EventTypeMoveTo});
    struct Case {
        const char* name;
        std::function<void(BaseEventContext&)> change;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"no land", [](BaseEventContext& c) { c.setLand(nullptr); }, {}},
        {"no scene", [](BaseEventContext& c) { c.setScene(nullptr); }, {}},
        {"no character at all",
         [](BaseEventContext& c) {
             c.setGoodCharacter(nullptr);
             c.setBadCharacter(nullptr);
         },
         {}},
        // A figure on its own (a story scene): it acts, nobody else sees it.
        {"no opponent", [](BaseEventContext& c) { c.setBadCharacter(nullptr); }, {"walk 1"}},
        {"everything", [](BaseEventContext&) {}, {"watch other 1", "walk 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // A fresh context per case keeps one case's removal from reaching the next.
        auto partial = contextFor(monster, ruveduz);
        c.change(*partial);
        monster->performActionsOnEvent(BaseEvent::eventWithType(EventTypeMoveTo, Point{}, monster, nullptr, nullptr, 0),
                                       partial);
        EXPECT_EQ(log, c.expected);
    }
    log.clear();
    monster->performActionsOnEvent(BaseEvent::eventWithType(EventTypeMoveTo, Point{}, monster, nullptr, nullptr, 0),
                                   nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatchTest, ARaiseOnAMissingCharacterDoesNothing)
{
    addRecorder(*monster, "push", {EventTypePush}, [](RecordingPower& self, const auto& event, const auto& chain) {
        // Aiming at null and at the context's missing bad character must both be ignored rather
        // than dispatched.
        self.raiseEventOnCharacter(EventTypePushedLeft, event, chain, EventPayload{}, nullptr);
        self.raiseEventOnOtherCharacter(EventTypePushedRight, event, chain, EventPayload{});
    });
    // A story context with no opponent: the push finds nobody.
    auto lonely = contextFor(monster, ruveduz);
    lonely->setBadCharacter(nullptr);
    auto pushed = countedEvent(EventTypePush, monster, EventTypePushedRight);
    // Calling the power directly leaves the character's dispatch out of the test; the static_cast
    // relies on the push recorder being the only power added.
    BaseEventHandler& power = static_cast<BaseEventHandler&>(*monster->powers().getAll().front());
    power.applyOnEvent(pushed, lonely);
    // Only the push's own entry appears and no callback fires, since neither follow-up found a
    // character.
    EXPECT_EQ(log, (std::vector<std::string>{"push 20"}));
    EXPECT_TRUE(callbacks.empty());
}

TEST_F(EventDispatchTest, UnraisedTypesStillReachTheirPowersWhenDispatchedByHand)
{
    // Shock (19) and Sting (23) are dispatched here by hand; the expected log shows that both
    // reach the power.
    addRecorder(*monster, "shock", {EventTypeShock, EventTypeSting});
    for (int type : {EventTypeShock, EventTypeSting}) {
        monster->performActionsOnEvent(BaseEvent::eventWithType(type, EventPayload{}, monster, nullptr, nullptr, 0),
                                       context);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"shock 19", "shock 23"}));
}

} // namespace
} // namespace quorvane
