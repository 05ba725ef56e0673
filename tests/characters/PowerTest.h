#pragma once
// The fixture of the power tests: a monster and a ruveduz (TestCharacters on
// plain nodes in the running scene) on the tablet board's grid, a fake board
// screen, a complete context, a seeded random source, the default settings,
// and an observer power that notes the events its character receives.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CharacterTest.h"
#include "TestCharacter.h"
#include "characters/CharactersRegistration.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/EventCallbackArguments.h"
#include "characters/events/EventType.h"
#include "data/settings/QuorvaneConfiguration.h"
#include "data/util/QuorvaneRandom.h"

namespace quorvane {

// Notes "<type>@<seconds> (<x>,<y>)" for each accepted event (the cell when
// the payload is one), with the time since the fixture's origin.
class ObserverPower : public BaseEventHandler {
public:
    ObserverPower(std::vector<int> types, std::vector<std::string>& sharedLog, const double& sharedOrigin)
        : log(sharedLog), origin(sharedOrigin)
    {
        setApplicableEvents(std::move(types));
    }
    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>&) override
    {
        std::string note = std::to_string(event->type()) + "@" + seconds(Clock::current().now() - origin);
        if (const auto cell = event->data().getPoint()) {
            note += " (" + std::to_string(int(cell->x)) + "," + std::to_string(int(cell->y)) + ")";
        }
        log.push_back(note);
    }
    static std::string seconds(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value + 1e-9);
        return text;
    }

private:
    std::vector<std::string>& log;
    const double& origin;
};

class PowerTest : public CharacterTest {
protected:
    static constexpr double kFine = 0.01;

    void SetUp() override
    {
        CharacterTest::SetUp();
        QuorvaneRandom::getSharedInstance().seed(7);
        CharactersRegistration::registerPowers();
        land = tabletBoardGrid();
        board = std::make_shared<FakeGameController>(land);
        monster = std::make_shared<TestCharacter>();
        ruveduz = std::make_shared<TestCharacter>();
        monster->addToParent(*scene, 2);
        ruveduz->addToParent(*scene, 2);
        place(*ruveduz, 5, 0);
        context = BaseEventContext::contextWithLand(land, monster, ruveduz, board);
    }

    void place(Character& character, int column, int row)
    {
        character.setPosition(land->grid2ContentCoord(float(column), float(row)));
    }
    Point cellOf(const Character& character) const
    {
        const Point at = character.getGroundPosition();
        return land->content2GridCoord(float(at.x), float(at.y), true);
    }
    // Observes the types on the character, after its own powers.
    void observe(Character& character, std::vector<int> types)
    {
        character.powers().addObject(std::make_shared<ObserverPower>(std::move(types), log, origin));
    }
    // Steps the director in hundredths, so 0.42 s is a frame time.
    void stepFine(double seconds)
    {
        const long steps = std::lround(seconds / kFine);
        for (long i = 0; i < steps; ++i) {
            director().advance(kFine);
        }
    }
    double now() const { return Clock::current().now() - origin; }
    // An event for the character whose callback notes "cb <type>@<seconds>".
    std::shared_ptr<BaseEvent> eventFor(int type, EventPayload data, const std::shared_ptr<Character>& target,
                                        int callbackType = EventTypeNone)
    {
        return BaseEvent::eventWithType(
            type, std::move(data), target, callbackOwner,
            [this](const std::any& object) {
                const auto& arguments = std::any_cast<const EventCallbackArguments&>(object);
                log.push_back("cb " + std::to_string(arguments.event->type()) + "@" + ObserverPower::seconds(now()));
            },
            callbackType);
    }

    std::shared_ptr<LandGrid> land;
    std::shared_ptr<FakeGameController> board;
    std::shared_ptr<TestCharacter> monster;
    std::shared_ptr<TestCharacter> ruveduz;
    std::shared_ptr<BaseEventContext> context;
    std::shared_ptr<int> callbackOwner = std::make_shared<int>(0);
    std::vector<std::string> log;
    double origin = 0.0;
};

} // namespace quorvane
