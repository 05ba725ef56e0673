#pragma once
// The power the board gives the player last: it tells the screen of every
// landing (9), return after a rebirth (6) and recovery (41).
#include "characters/events/BaseEventHandler.h"

namespace quorvane {

class NotifySceneOnMoveEventHandler : public BaseEventHandler {
public:
    static constexpr const char* ClassName = "NotifySceneOnMoveEventHandler";

    NotifySceneOnMoveEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
};

} // namespace quorvane
