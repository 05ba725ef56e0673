#pragma once
// Going through portals (34): the character sinks into the input portal,
// travels unseen to the output portal and comes out one column to its
// right; the portals close and it reports 10 and 41 with its cell, 2.75 s
// after the event. It is a victim meanwhile. Owned by its character.
#include <memory>

#include "characters/powers/MoveEventHandler.h"

namespace quorvane {

class GoThroughPortalEventHandler : public MoveEventHandler {
public:
    static constexpr const char* ClassName = "GoThroughPortalEventHandler";
    static constexpr double SinkSeconds = 0.25;
    static constexpr double SinkScale = 0.2;
    static constexpr double TravelSeconds = 1.0;
    static constexpr double RiseSeconds = 0.5;
    static constexpr double RiseScale = 5.0;
    static constexpr double SettleSeconds = 1.0;

    GoThroughPortalEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void resetVictimStatus(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
};

} // namespace quorvane
