#pragma once
// The monster's answer to a sting or shock (24): it stops, falls over,
// vanishes, and stands again where it was last placed, 3.6 s later, then
// reports 41. It is the opponent's victim meanwhile. Owned by its character.
#include <memory>

#include "characters/powers/MoveEventHandler.h"

namespace quorvane {

class StungByOpponentEventHandler : public MoveEventHandler {
public:
    static constexpr const char* ClassName = "StungByOpponentEventHandler";
    static constexpr int SurprisedState = 4;
    static constexpr double FallDelaySeconds = 1.0;
    static constexpr double FallSeconds = 0.5;
    static constexpr double FallDegrees = -90.0;
    static constexpr double LyingSeconds = 1.0;
    static constexpr double StandUpSeconds = 0.1;
    static constexpr double HiddenSeconds = 1.0;

    StungByOpponentEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
};

} // namespace quorvane
