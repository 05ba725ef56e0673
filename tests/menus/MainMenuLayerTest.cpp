#include "menus/MainMenuLayer.h"

#include <cmath>

#include <gtest/gtest.h>

#include "board/SceneStrategyLevelTable.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventHandler.h"
#include "characters/events/EventCallbackArguments.h"
#include "characters/events/EventHandlerCollection.h"
#include "characters/events/EventType.h"
#include "data/model/Scene.h"
#include "data/services/LevelTable.h"
#include "menus/CCSlidingLayer.h"
#include "menus/EntityWithBounds.h"
#include "menus/Planet.h"
#include "menus/PlanetsBuilder.h"
#include "platform/engine/Button.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/KeyPath.h"
#include "shell/widgets/IconWithText.h"
#include "story/StoryPlayerTest.h"

namespace quorvane {
namespace {

// The lock's power, opening at once: it notes the health change and raises
// the died event, as the real power does once its animation has played.
class OpeningPower : public BaseEventHandler {
public:
    // Holds a reference to its lock's vector, so the lock must outlive the power.
    explicit OpeningPower(std::vector<std::pair<int, int>>& received) : events(received)
    {
        setApplicableEvents({EventTypeHealthChange});
    }
    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override
    {
        // Stores the event's type together with its integer data, or -1 when the data holds no
        // integer.
        events.push_back({event->type(), event->data().getInteger().value_or(-1)});
        // Raising the died event at once stands in for the end of the opening; the unlock test
        // then expects the lock scaled to zero and exited once.
        raiseEvent(EventTypeDied, event, context);
    }

private:
    std::vector<std::pair<int, int>>& events;
};

// One is built for each Lock the menu asks for, and the fixture keeps it in `locks`.
class StandInLock : public StandInCharacter {
public:
    StandInLock()
    {
        // The power records into this lock's own `events`, which has already been constructed when
        // the body runs.
        EventHandlerCollection lockPowers;
        lockPowers.addObject(std::make_shared<OpeningPower>(events));
        setPowers(std::move(lockPowers));
    }

    // Type and data of each event its power received.
    std::vector<std::pair<int, int>> events;
};

class MainMenuLayerTest : public StoryPlayerTest {
protected:
    // The icons are written at 200 pixels, so a 192-point icon expects an original scale of 192 /
    // 200 = 0.96.
    static constexpr int kIconSize = 200;

    void SetUp() override
    {
        StoryPlayerTest::SetUp();
        LevelTable::slot.install(std::make_shared<SceneStrategyLevelTable>());
        for (const char* icon : {"monster-planet", "magic-planet", "coming-soon-planet"}) {
            std::string path = MainMenuLayer::PlanetIconPath;
            // The icon path has to contain "%@"; find would otherwise return npos, and replace
            // would throw.
            path.replace(path.find("%@"), 2, icon);
            writeWebp(path, kIconSize, kIconSize);
        }
        // Every lock built is recorded, so a test can count locks and read the events each one
        // received.
        CharacterFactory::registry.add("Lock", [this] {
            auto lock = std::make_shared<StandInLock>();
            locks.push_back(lock);
            return lock;
        });
        // Counts the story scenes built, which is how a test sees that a planet was entered.
        SceneClassRegistry::registry.add("StoryScene", [this](const std::string& name) {
            ++nextScenesBuilt;
            return standInScene("StoryScene", name);
        });
        // The scene after the menu is a story scene.
        auto end = Scene::fetchWithPredicate(key(Scene::Attributes::name) == std::string(kScenes[kEnd].name),
                                             std::nullopt, context, 1);
        ASSERT_EQ(end.size(), 1U);
        // With this name and type, entering the active planet builds its next scene through the
        // StoryScene factory above.
        end.front()->setName(std::string("DovuExploresWorldOfMagicScene"));
        end.front()->setType(std::string("StoryScene"));
        ASSERT_TRUE(context->save());
    }

    void TearDown() override
    {
        LevelTable::slot.install(nullptr);
        StoryPlayerTest::TearDown();
    }

    // The learner stands at the world menu; `unlocking` makes it the level
    // that has just opened a new world.
    void addLearnerAtTheMenu(bool unlocking)
    {
        auto scenes = Scene::fetchWithPredicate(key(Scene::Attributes::name) == std::string(kScenes[kWorlds].name),
                                                std::nullopt, context, 1);
        ASSERT_EQ(scenes.size(), 1U);
        // The act "MovingToNextPlanet" makes this visit the one that unlocks a new world;
        // "AStrangeWorld" leaves the planets as they are.
        scenes.front()->setAct(unlocking ? std::string("MovingToNextPlanet") : std::string("AStrangeWorld"));
        ASSERT_TRUE(context->save());
        const auto C = RecordStatus::COMPLETED;
        // Capture is completed, the worlds menu is in progress and the end is not yet started.
        addLearner({{kCapture, C}, {kWorlds, RecordStatus::IN_PROGRESS}, {kEnd, RecordStatus::NOT_STARTED}});
    }

    std::shared_ptr<MainMenuLayer> showMenu(const std::string& name = kScenes[kWorlds].name)
    {
        Director::resetSharedInstance();
        director().runWithScene(standInScene("Home", "Home"));
        auto scene = MainMenuLayer::scene(name);
        director().pushScene(scene);
        director().applyPendingSceneChange();
        return std::dynamic_pointer_cast<MainMenuLayer>(scene->getChildren().front());
    }

    // The engine's y axis points up and the view's points down: with 768 as the view height,
    // engine y 691 becomes view y 77.
    static Point view(const Point& engine) { return Point{engine.x, kViewHeight - engine.y}; }
    // The id can be varied, so two taps in one frame stay two separate touches.
    void tapAt(const Point& engine, std::int64_t id = 1)
    {
        director().getTouchDispatcher().touchBegan(id, view(engine));
        director().getTouchDispatcher().touchEnded(id, view(engine));
    }
    // The worlds scene counts as completed only after the menu has been left through a planet.
    bool ended() const { return statusOf(kWorlds) == RecordStatus::COMPLETED; }
    static double factorOf(const Planet& planet)
    {
        const auto& widget = *planet.getIconWithText();
        // The current icon scale is divided by the original, so the middle planet reads 1.3 and
        // the others 0.5.
        return widget.getIconSprite()->getScale() / widget.getOriginalIconScale();
    }

    std::vector<std::shared_ptr<StandInLock>> locks;
    int nextScenesBuilt = 0;
};

TEST(MainMenuRoomTest, RoomBetweenPlanetsFollowsTheViewWidthAndSlotSize)
{
    struct Case {
        double width;
        int slot;
        std::size_t planets;
        int room;
    };
    for (const Case& entry :
         std::vector<Case>{{1024, 288, 3, 512}, {568, 144, 3, 189}, {736, 171, 3, 245}, {1024, 288, 1, 512}}) {
        SCOPED_TRACE(entry.width);
        // The results are whole numbers; at a width of 1024 with a 288 slot, one planet and three
        // planets both get 512.
        EXPECT_EQ(MainMenuLayer::computeXRoom(entry.width, entry.slot, entry.planets), entry.room);
    }
}

TEST(PlanetsBuilderTest, TheWorldsAreFixedAndTheirColoursHaveRedInTheLowestByte)
{
    struct Expected {
        const char* name;
        int red;
        int green;
        int blue;
        const char* icon;
        bool locked;
        bool active;
    };
    const std::vector<Expected> expected = {{"Monster", 195, 227, 158, "monster-planet", false, true},
                                            {"Magic", 255, 188, 82, "magic-planet", true, false},
                                            {"Coming Soon", 255, 255, 255, "coming-soon-planet", false, false}};
    const auto planets = PlanetsBuilder::getSharedInstance().buildPlanets();
    ASSERT_EQ(planets.size(), expected.size());
    for (std::size_t i = 0; i < planets.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(planets[i]->getName(), expected[i].name);
        // Each colour is built from its three byte values, in the order the test's name gives.
        EXPECT_EQ(planets[i]->getColor(), Color::fromBytes(expected[i].red, expected[i].green, expected[i].blue));
        EXPECT_EQ(planets[i]->getIconName(), expected[i].icon);
        // Only Magic is locked, and only Monster is active.
        EXPECT_EQ(planets[i]->isLocked(), expected[i].locked);
        EXPECT_EQ(planets[i]->isActive(), expected[i].active);
    }
    // A new list every time: an unlock lasts one visit.
    EXPECT_NE(PlanetsBuilder::getSharedInstance().buildPlanets().front(), planets.front());
}

TEST_F(MainMenuLayerTest, ThePlanetsStandOnAStripTwoViewsWideTheMiddleOneLargest)
{
    addLearnerAtTheMenu(false);
    auto menu = showMenu();
    EXPECT_EQ(menu->getTag(), MainMenuLayer::LayerTag);
    EXPECT_EQ(menu->getBackgroundMusic(), std::optional<std::string>(MainMenuLayer::BackgroundMusic));
    const auto& strip = menu->getSlidingLayer();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getZOrder(), MainMenuLayer::StripZ);
    // Two view widths give room to scroll from the first planet to the last.
    EXPECT_EQ(strip->getContentSize(), (Size{2 * kViewWidth, kViewHeight}));
    ASSERT_NE(menu->getBackbutton(), nullptr);
    // 691 is 0.9 of 768 with the fraction dropped.
    EXPECT_DOUBLE_EQ(menu->getBackbutton()->getPosition().y, 691.0);

    const auto& planets = menu->getPlanets();
    ASSERT_EQ(planets.size(), 3U);
    // Planets stand half a view apart, starting at the centre of the first view.
    const double xs[] = {512, 1024, 1536};
    const double factors[] = {1.3, 0.5, 0.5};
    for (std::size_t i = 0; i < planets.size(); ++i) {
        SCOPED_TRACE(planets[i]->getName());
        const auto& widget = planets[i]->getIconWithText();
        EXPECT_EQ(widget->getIconPosition(), (Point{xs[i], 384}));
        // 192 / 200 = 0.96, which scales the written icon to 192 points.
        EXPECT_NEAR(widget->getOriginalIconScale(), 192.0 / kIconSize, 1e-6);
        EXPECT_NEAR(factorOf(*planets[i]), factors[i], 1e-6);
        EXPECT_EQ(widget->getOverlayImage() != nullptr, planets[i]->isLocked());
        EXPECT_EQ(planets[i]->getEntityWithBounds()->rect.getMidX(), xs[i]);
    }
    // One lock was built, matching the one locked planet.
    EXPECT_EQ(locks.size(), 1U);
}

TEST_F(MainMenuLayerTest, OnlyTheActivePlanetEntersAndTheHandGoesBack)
{
    struct Case {
        const char* label;
        double stripX;
        Point tap;
        bool ends;
        std::size_t depthAfter;
    };
    // With the strip at -1024, Coming Soon's x of 1536 shows at 512, so it sits in the middle and
    // is still not entered. (40, 691) is the back hand, which pops the menu down to the home scene
    // alone.
    const std::vector<Case> cases = {
        {"Monster", 0, {512, 384}, true, 2},          {"Magic, locked", 0, {1000, 384}, false, 2},
        {"Coming Soon", -1024, {512, 384}, false, 2}, {"empty space", 0, {760, 100}, false, 2},
        {"the hand", 0, {40, 691}, false, 1},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.label);
        // Every learner and scene record is wiped, so each case starts at the menu again.
        Session::getSharedInstance().terminateSession();
        for (const auto& row : StudentScene::fetchWithPredicate(std::nullopt, std::nullopt, context, 0)) {
            context->deleteObject(row);
        }
        for (const auto& student : Student::fetchWithPredicate(std::nullopt, std::nullopt, context, 0)) {
            context->deleteObject(student);
        }
        ASSERT_TRUE(context->save());
        addLearnerAtTheMenu(false);
        nextScenesBuilt = 0;
        auto menu = showMenu();
        menu->getSlidingLayer()->setPosition(Point{entry.stripX, 0});
        // Two taps in one frame act once.
        tapAt(entry.tap, 1);
        tapAt(entry.tap, 2);
        director().applyPendingSceneChange();
        EXPECT_EQ(ended(), entry.ends);
        // Exactly one story scene is built when the menu is entered, and none otherwise.
        EXPECT_EQ(nextScenesBuilt, entry.ends ? 1 : 0);
        EXPECT_EQ(director().getSceneStackDepth(), entry.depthAfter);
    }
}

TEST_F(MainMenuLayerTest, ADragThatEndsOnAPlanetDoesNotEnterIt)
{
    addLearnerAtTheMenu(false);
    showMenu();
    auto& touches = director().getTouchDispatcher();
    // The touch moves eight points before it ends on Monster's centre, and so counts as a drag,
    // not a tap.
    touches.touchBegan(1, view({520, 384}));
    touches.touchMoved(1, view({512, 384}));
    touches.touchEnded(1, view({512, 384}));
    director().applyPendingSceneChange();
    EXPECT_FALSE(ended());
    EXPECT_EQ(nextScenesBuilt, 0);
}

TEST_F(MainMenuLayerTest, ANewWorldSlidesIntoTheMiddleItsLockOpensAndItBecomesTheOneToEnter)
{
    addLearnerAtTheMenu(true);
    auto menu = showMenu();
    const auto& planets = menu->getPlanets();
    const auto& strip = menu->getSlidingLayer();
    ASSERT_EQ(locks.size(), 1U);
    auto lock = locks.front();

    // The slide starts from a call made inside the frame at 1.0 s, and the
    // engine steps an action by the whole frame it starts in.
    step(1.0 - kFrame);
    // Before the slide has started, the strip has not moved.
    EXPECT_DOUBLE_EQ(strip->getPosition().x, 0.0);
    step(kFrame + 1.0);
    // After a total of 2.0 s the slide has run for 1.0 + kFrame seconds, at 512 points per 2 s.
    EXPECT_NEAR(strip->getPosition().x, -512.0 * (1.0 + kFrame) / 2.0, 1e-3);
    // Each 0.01 s step reports; the last report of a frame may trail it slightly.
    EXPECT_NEAR(factorOf(*planets[0]), 1.3 - std::trunc(512.0 * (1.0 + kFrame) / 2.0) / 512.0, 0.01);
    step(1.0 - kFrame);
    // At 3.0 s the slide is over: the strip has moved 512 points, and Magic has the middle and the
    // 1.3 factor.
    EXPECT_NEAR(strip->getPosition().x, -512.0, 1e-3);
    EXPECT_NEAR(factorOf(*planets[1]), 1.3, 1e-3);
    EXPECT_NEAR(factorOf(*planets[0]), 0.5, 1e-6);
    step(0.5 - kFrame);
    EXPECT_TRUE(planets[1]->isLocked());
    EXPECT_TRUE(lock->events.empty());
    // The unlock falls at 3.5 s, one frame after the previous step: Monster stops being active,
    // and Magic is unlocked and becomes active.
    step(kFrame);
    EXPECT_FALSE(planets[0]->isActive());
    EXPECT_FALSE(planets[1]->isLocked());
    EXPECT_TRUE(planets[1]->isActive());
    ASSERT_EQ(lock->events.size(), 1U);
    // The lock's power receives one health change, carrying 2 as its data.
    EXPECT_EQ(lock->events[0], std::make_pair(static_cast<int>(EventTypeHealthChange), 2));
    bool burst = false;
    for (const auto& child : menu->getChildren()) {
        burst = burst || std::dynamic_pointer_cast<ParticleSystem>(child) != nullptr;
    }
    EXPECT_TRUE(burst);
    step(0.3);
    // After another 0.3 s the lock has shrunk to nothing and exited once.
    EXPECT_DOUBLE_EQ(lock->node->getScale(), 0.0);
    EXPECT_EQ(lock->exits, 1);

    // Monster has moved left of the middle: nothing; Magic in the middle: entered.
    tapAt({0, 384});
    EXPECT_FALSE(ended());
    tapAt({512, 384});
    EXPECT_TRUE(ended());
}

TEST_F(MainMenuLayerTest, TheUnlockDoesNothingOnceTheChildHasLeft)
{
    // The hand is pressed before the slide, in the middle of it, and just before the unlock at 3.5
    // s.
    for (double leaveAt : {0.5, 2.0, 3.4}) {
        SCOPED_TRACE(leaveAt);
        // Cleared on each pass, so the count below covers only this menu's lock.
        locks.clear();
        Session::getSharedInstance().terminateSession();
        for (const auto& row : StudentScene::fetchWithPredicate(std::nullopt, std::nullopt, context, 0)) {
            context->deleteObject(row);
        }
        for (const auto& student : Student::fetchWithPredicate(std::nullopt, std::nullopt, context, 0)) {
            context->deleteObject(student);
        }
        ASSERT_TRUE(context->save());
        addLearnerAtTheMenu(true);
        auto menu = showMenu();
        step(leaveAt);
        tapAt({40, 691});
        director().applyPendingSceneChange();
        ASSERT_EQ(director().getSceneStackDepth(), 1U);
        // Three more seconds carry the clock past the time of the unlock.
        step(3.0);
        // A late call from anywhere changes nothing either.
        const auto planets = menu->getPlanets();
        // Even a direct call after leaving keeps the planets as they were and sends nothing to the
        // lock.
        menu->actualUnlock(planets[1], planets[0]);
        EXPECT_TRUE(planets[1]->isLocked());
        EXPECT_TRUE(planets[0]->isActive());
        ASSERT_EQ(locks.size(), 1U);
        EXPECT_TRUE(locks.front()->events.empty());
    }
}

TEST_F(MainMenuLayerTest, LeavingReportsThePlayedLevelUnderItsNameOrUnknown)
{
    addLearnerAtTheMenu(false);
    // An empty scene name is reported as "Unknown".
    for (const std::string& name : {std::string("ShowWorldsToChooseScene"), std::string()}) {
        SCOPED_TRACE(name);
        std::vector<NotificationObject> reports;
        const auto token =
            NotificationCenter::defaultCenter().addObserver(kRaiseEventNotification, [&](const Notification& note) {
                // A note without an object is recorded as an empty object.
                reports.push_back(note.object.value_or(NotificationObject{}));
            });
        showMenu(name);
        step(2.0);
        tapAt({40, 691});
        director().applyPendingSceneChange();
        // The observer is removed before the assertions, so a failing ASSERT cannot leave it
        // registered.
        NotificationCenter::defaultCenter().removeObserver(token);
        ASSERT_EQ(reports.size(), 1U);
        EXPECT_EQ(reports[0].at(kEventNameKey), kLevelPlayedEvent);
        EXPECT_EQ(reports[0].at(kNameProperty), name.empty() ? "Unknown" : name);
        // The two seconds stepped on the menu are reported as the text "2".
        EXPECT_EQ(reports[0].at(kDurationProperty), "2");
    }
}

} // namespace
} // namespace quorvane
