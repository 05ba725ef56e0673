#pragma once
// Platos's portals: when the monster comes within one and a half cells on
// its row (on either's mid-jump) or on the story's 33, an input portal opens
// under the monster and an output portal elsewhere (the story's cells, or a
// drawn cell away from the monster's column and row), then 34 sends the
// monster through. Owned by its character.
#include <memory>

#include "characters/events/BaseEventHandler.h"
#include "platform/engine/Point.h"

namespace quorvane {

class Portal;

class CreatePortalEventHandler : public BaseEventHandler {
public:
    static constexpr const char* ClassName = "CreatePortalEventHandler";
    static constexpr const char* InputKey = "inputPortal";
    static constexpr const char* OutputKey = "outputPortal";
    static constexpr const char* CreatedInputKey = "input";
    static constexpr const char* CreatedOutputKey = "output";
    static constexpr double ReachCells = 1.5;
    // Output columns are drawn from 0 to this.
    static constexpr int LastOutputColumn = 4;
    static constexpr int PortalZ = 10;
    // Portals are the view height divided by these: story, board.
    static constexpr double StoryHeightDivisor = 4.0;
    static constexpr double BoardHeightDivisor = 6.0;

    CreatePortalEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) override;
    void applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
    std::shared_ptr<Portal> addInputPortal(const Point& cell);
    std::shared_ptr<Portal> addOutputPortal(const Point& cell);
    std::shared_ptr<Portal> addPortal(const Point& cell, bool isOutput);

private:
    // Weak: the context holds this power's character.
    std::weak_ptr<EventContext> storedContext;
    std::weak_ptr<Event> storedEvent;
};

} // namespace quorvane
