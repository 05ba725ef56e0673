#pragma once
// The monster's answer to an earthquake (26) on its row: it stops after its
// step and rocks for 0.8 s, then reports 41. It is a victim meanwhile, even
// when another power had made it one. Owned by its character.
#include <memory>

#include "characters/powers/MoveEventHandler.h"

namespace quorvane {

class EarthquakeByOpponentEventHandler : public MoveEventHandler {
public:
    static constexpr const char* ClassName = "EarthquakeByOpponentEventHandler";
    static constexpr int SurprisedState = 4;
    static constexpr double RockSeconds = 0.1;

    EarthquakeByOpponentEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void resetVictimState(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
};

} // namespace quorvane
