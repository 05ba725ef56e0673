#pragma once
// The monster's answer to hypnosis (32): with rotating eyes it hops nine
// times towards the left edge and ends up to four columns further left,
// 3.7 s later, reporting 10 and 41 with its cell. It is a victim meanwhile.
// Owned by its character.
#include <memory>

#include "characters/powers/MoveEventHandler.h"

namespace quorvane {

class HypnotisedByOpponentEventHandler : public MoveEventHandler {
public:
    static constexpr const char* ClassName = "HypnotisedByOpponentEventHandler";
    static constexpr const char* EyesAnimation = "eyes _rotating_2";
    static constexpr double StartSeconds = 0.5;
    static constexpr double HopSeconds = 0.3;
    // Points, whatever the view.
    static constexpr double HopHeight = 50.0;
    static constexpr double EndSeconds = 0.5;

    HypnotisedByOpponentEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void resetVictimStatus(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
};

} // namespace quorvane
