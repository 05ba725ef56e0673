/*
 * Checks that each story animation frame raises its event on one character and holds the story
 * until that event's own follow-up comes back in the same chain, or until a watchdog ends it with
 * a single warning. play assembles a script of cast setup, short wait, frame, marker setup and
 * long hold. givePower attaches an AnsweringPower during the wait so it sees the frame's event.
 * wentOn reports progress by whether the marker's character, DarkMagician, has appeared. The test
 * also checks the payloads that portal and hammer frames carry.
 */
#include <gtest/gtest.h>

#include <optional>

#include "StoryPlayerTest.h"
#include "characters/events/BaseEventHandler.h"
#include "characters/events/Event.h"
#include "characters/events/EventPayload.h"
#include "characters/events/EventType.h"
#include "story/executors/BaseEventExecutor.h"
#include "story/executors/SceneData.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

// A 1000-second blocking hold keeps the scene alive after the marker so its state can still be
// inspected.
constexpr const char* kEventHold = R"({"type": "TimeDelay", "inSeconds": 1000, "isBlocking": true})";
constexpr const char* kEventCast =
    R"({"type": "Setup", "characters": [{"name": "Dovu", "positionX": 1, "positionY": 3}, {"name": "Dextra"}]})";
// This setup exists only as a signal: its character appearing shows the frame before it has ended.
constexpr const char* kEventMarker = R"({"type": "Setup", "characters": [{"name": "DarkMagician"}]})";
// The 0.1-second blocking wait lets a power be added after the cast exists but before the frame
// runs.
constexpr const char* kShortWait = R"({"type": "TimeDelay", "inSeconds": 0.1, "isBlocking": true})";
constexpr double kEventTick = 1.0 / 60.0;

// A power that records the events of its types and, when told, answers with
// a follow-up in the same chain.
class AnsweringPower : public BaseEventHandler {
public:
    AnsweringPower(std::vector<int> types, std::optional<int> followUp) : answer(followUp)
    {
        for (int type : types) {
            addApplicableEvent(type);
        }
    }
    // Records the event and, if a follow-up is set, raises it with the triggering event and
    // context so it joins the same chain.
    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override
    {
        // Copies, not the event: it holds the executor, which holds this power's character.
        seen.push_back({event->type(), event->data()});
        if (answer) {
            raiseEvent(*answer, event, context);
        }
    }

    std::optional<int> answer;
    struct Seen {
        int type;
        EventPayload data;
    };
    std::vector<Seen> seen;
};

class EventExecutorsTest : public StoryPlayerTest {
protected:
    // Plays the cast, a short wait (for the test to add powers), the frame,
    // the marker and a hold; answers the scene after the cast.
    std::shared_ptr<StoryScene> play(const std::string& frame)
    {
        return showStory("EventScene",
                         std::string("[") + kEventCast + "," + kShortWait + "," + frame + "," + kEventMarker + ","
                             + kEventHold + "]");
    }

    // Must be called right after play returns, while the short wait holds the frame back; the
    // named character must come from the cast.
    std::shared_ptr<AnsweringPower> givePower(const StoryScene& scene, const char* name, std::vector<int> types,
                                              std::optional<int> followUp)
    {
        auto power = std::make_shared<AnsweringPower>(std::move(types), followUp);
        scene.getSceneData()->getCharacterWithName(name)->powers().addObject(power);
        return power;
    }

    static bool wentOn(const StoryScene& scene)
    {
        // Scene data may not exist yet, so it is checked before looking up the marker's character.
        return scene.getSceneData() && scene.getSceneData()->getCharacterWithName("DarkMagician");
    }
};

TEST_F(EventExecutorsTest, EachFrameRaisesItsEventAndEndsOnItsFollowUp)
{
    struct Case {
        const char* frame;
        const char* target;
        int event;
        int followUp;
    };
    // Push, hypnotise and portal events go to the opponent Dextra; attack and throw events go to
    // the acting Dovu. The maul and stick weapons raise different attack events.
    const Case cases[] = {
        {R"({"type": "BattleAnimation", "character": "Dovu", "ruveduzCharacter": "Dextra", "weapon": "Maul"})", "Dovu",
         EventTypeMaulAttack, EventTypeOpponentDefeated},
        {R"({"type": "BattleAnimation", "character": "Dovu", "ruveduzCharacter": "Dextra", "weapon": "Stick"})", "Dovu",
         EventTypeHammerAttack, EventTypeOpponentDefeated},
        {R"({"type": "PushAnimation", "character": "Dovu", "ruveduzCharacter": "Dextra"})", "Dextra", EventTypePush,
         EventTypeMoveEnded},
        {R"({"type": "ThrowBranchesAnimation", "character": "Dovu", "ruveduzCharacter": "Dextra"})", "Dovu",
         EventTypeThrowBranches, EventTypeMoveEnded},
        {R"({"type": "HypnotiseAnimation", "character": "Dovu", "ruveduzCharacter": "Dextra"})", "Dextra",
         EventTypeHypnotise, EventTypeMoveEnded},
        {R"({"type": "PortalDefeatingAnimation", "character": "Dovu", "ruveduzCharacter": "Dextra"})", "Dextra",
         EventTypeCreatePortal, EventTypeMoveEnded},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.frame);
        // Inserts "isBlocking": true right after the opening brace, at index 1, so the frame waits
        // for its answer.
        auto scene = play(std::string(entry.frame).insert(1, R"("isBlocking": true, )"));
        auto wrongAnswer = givePower(*scene, entry.target, {entry.event}, EventTypeAfterMove);
        // Passes the 0.1-second wait plus two frame ticks, so the frame starts and its event
        // reaches the power.
        step(0.1 + 2 * kEventTick);
        ASSERT_EQ(wrongAnswer->seen.size(), 1u);
        EXPECT_EQ(wrongAnswer->seen[0].type, entry.event);
        // AfterMove is not the follow-up this frame waits for, so the story must still be held.
        EXPECT_FALSE(wentOn(*scene)) << "another follow-up does not end the frame";

        auto scene2 = play(std::string(entry.frame).insert(1, R"("isBlocking": true, )"));
        auto rightAnswer = givePower(*scene2, entry.target, {entry.event}, entry.followUp);
        step(0.1 + 2 * kEventTick);
        EXPECT_EQ(rightAnswer->seen.size(), 1u);
        EXPECT_TRUE(wentOn(*scene2));
    }
}

TEST_F(EventExecutorsTest, PortalsAndHammerStagesTravelAsData)
{
    auto scene = play(R"({"type": "PortalAnimation", "character": "Dovu", "ruveduzCharacter": "Dextra",
                          "portalPositions": [[1, 3], [4, 3]], "isBlocking": true})");
    auto portals = givePower(*scene, "Dextra", {EventTypeCreatePortal}, std::nullopt);
    step(0.1 + 2 * kEventTick);
    ASSERT_EQ(portals->seen.size(), 1u);
    const auto* dictionary = portals->seen[0].data.getDictionary();
    ASSERT_TRUE(dictionary);
    // The portalPositions pairs arrive as Points under inputPortal and outputPortal.
    EXPECT_EQ(std::any_cast<Point>(dictionary->at("inputPortal")), (Point{1, 3}));
    EXPECT_EQ(std::any_cast<Point>(dictionary->at("outputPortal")), (Point{4, 3}));

    // The hammer's life maps to the integer stage in the payload: 45 gives 2, 60 gives 1 and 30
    // gives 0.
    for (auto [life, stage] : {std::pair{45, 2}, std::pair{60, 1}, std::pair{30, 0}}) {
        SCOPED_TRACE(life);
        auto hammer = play(R"({"type": "ThrowSingleHammerAnimation", "character": "Dovu", "ruveduzCharacter": "Dextra",
                               "isBlocking": true, "life": )"
                           + std::to_string(life) + "}");
        auto power = givePower(*hammer, "Dovu", {EventTypeSingleWarHammerAttack}, EventTypeHealthChange);
        step(0.1 + 2 * kEventTick);
        ASSERT_EQ(power->seen.size(), 1u);
        EXPECT_EQ(power->seen[0].data.getInteger(), stage);
        EXPECT_TRUE(wentOn(*hammer));
    }
}

TEST_F(EventExecutorsTest, AnUnansweredFrameEndsAfterTheWatchdogWithOneLogLine)
{
    test::LogCapture log;
    auto scene = play(R"({"type": "PushAnimation", "character": "Dovu", "ruveduzCharacter": "Dextra",
                          "isBlocking": true})");
    // The 0.1 covers the short wait, and the -0.1 stops just before the watchdog expires.
    step(0.1 + BaseEventExecutor::WatchdogSeconds - 0.1);
    EXPECT_FALSE(wentOn(*scene));
    step(0.1 + 2 * kEventTick);
    EXPECT_TRUE(wentOn(*scene));
    int warnings = 0;
    for (const auto& line : log.lines()) {
        // Counts the warning lines, because the watchdog must log once, not on every later tick.
        warnings += line.find("no answer") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

} // namespace
} // namespace quorvane
