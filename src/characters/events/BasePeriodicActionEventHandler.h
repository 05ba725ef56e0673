#pragma once
// The base of powers that act every few seconds of the round clock: idle,
// then waiting a number of countdown ticks, then acting until an event other
// than a countdown puts them back to idle. Owned by its character.
#include "characters/events/BaseEventHandler.h"

namespace quorvane {

class BasePeriodicActionEventHandler : public BaseEventHandler {
public:
    static constexpr int StatusIdle = 0;
    static constexpr int StatusWaiting = 1;
    static constexpr int StatusActing = 2;
    static constexpr int MinWait = 5;
    static constexpr int MaxWait = 8;

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    // Every type but a countdown puts the power back to idle.
    virtual bool shouldResetState(const Event& event) const;
    // The wait is the smaller of the two; each a random 5..8 here.
    virtual int getWaitTimeoutLhs(const std::shared_ptr<EventContext>& context);
    virtual int getWaitTimeoutRhs(const std::shared_ptr<EventContext>& context);
    virtual void onPerformPeriodicAction(const std::shared_ptr<Event>& event,
                                         const std::shared_ptr<EventContext>& context);
    int status() const { return currentStatus; }
    void setStatus(int value) { currentStatus = value; }
    int waitTimeout() const { return ticksLeft; }

private:
    int currentStatus = StatusIdle;
    int ticksLeft = 0;
};

} // namespace quorvane
