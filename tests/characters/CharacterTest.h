#pragma once
// The fixture of the character tests: the engine fixture (manual clock,
// fresh director with the tablet view, empty caches, the build's bundle with
// its skeletons and land art), a running scene, no registered powers, and
// helpers for a complete event context and recording powers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeGameController.h"
#include "characters/BaseCharacter.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/BaseEventHandler.h"
#include "characters/events/Event.h"
#include "characters/land/LandGrid.h"
#include "characters/powers/PowerFactory.h"
#include "support/EngineTest.h"

namespace quorvane {

// A power that notes each reaction as "<name> <type>" (own event) or
// "<name> other <type>" (the opponent's), then runs its reaction, if any.
class RecordingPower : public BaseEventHandler {
public:
    using Reaction = std::function<void(RecordingPower& self, const std::shared_ptr<Event>& event,
                                        const std::shared_ptr<EventContext>& context)>;

    RecordingPower(std::string powerName, std::vector<int> types, std::vector<std::string>& sharedLog,
                   Reaction ownReaction = nullptr)
        : name(std::move(powerName)), log(sharedLog), reaction(std::move(ownReaction))
    {
        setApplicableEvents(std::move(types));
    }

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override
    {
        log.push_back(name + " " + std::to_string(event->type()));
        if (reaction) {
            reaction(*this, event, context);
        }
    }
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>&) override
    {
        log.push_back(name + " other " + std::to_string(event->type()));
    }

private:
    std::string name;
    std::vector<std::string>& log;
    Reaction reaction;
};

class CharacterTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        PowerFactory::registry.clear();
        scene = runScene();
    }

    void TearDown() override
    {
        PowerFactory::registry.clear();
        scene.reset();
        EngineTest::TearDown();
    }

    // The board's grid of a tablet: six by six under the layer's overheads.
    static std::shared_ptr<LandGrid> tabletBoardGrid()
    {
        return std::make_shared<LandGrid>(6, 6, 64, 4, false, "monster", 6.0f);
    }

    std::shared_ptr<BaseEventContext> contextFor(const std::shared_ptr<Character>& good,
                                                 const std::shared_ptr<Character>& bad)
    {
        auto land = tabletBoardGrid();
        return BaseEventContext::contextWithLand(land, good, bad, std::make_shared<FakeGameController>(land));
    }

    std::shared_ptr<SceneNode> scene;
};

} // namespace quorvane
