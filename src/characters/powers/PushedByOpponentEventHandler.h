#pragma once
// The monster's answer to a push (21 left, 22 right): it stops and hops two
// columns, then one more, away (within the six columns), and reports 10 and
// 41 with the cell where it lands. It is the opponent's victim meanwhile.
// Owned by its character.
#include <memory>

#include "characters/powers/MoveEventHandler.h"

namespace quorvane {

class PushedByOpponentEventHandler : public MoveEventHandler {
public:
    static constexpr const char* ClassName = "PushedByOpponentEventHandler";
    static constexpr int SurprisedState = 4;
    static constexpr int FirstColumn = 0;
    static constexpr int LastColumn = 5;
    static constexpr int FirstHopColumns = 2;
    static constexpr int PushColumns = 3;
    static constexpr double FirstHopSeconds = 0.3;
    static constexpr double SecondHopSeconds = 0.5;
    static constexpr double SettleSeconds = 0.5;

    PushedByOpponentEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    static int getIntermediateX(int column, int eventType);
    static Point getPushDestination(const Point& cell, int eventType);
    void resetVictimStatus(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
};

} // namespace quorvane
