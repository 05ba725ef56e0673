#pragma once
// A super jump: on the story's 25 at once (to the cell of the data's "2",
// or in place), otherwise when the periodic wait says so, and only for 9 or
// 25. The landing shakes the row of land it lands on and raises 26 on the
// other character; the jump ends with 27, after a second unless the data
// says {"1": 0}. No event resets the wait. Owned by its character.
#include <memory>

#include "characters/events/BasePeriodicActionEventHandler.h"
#include "platform/engine/Point.h"

namespace quorvane {

class SuperJumpEventHandler : public BasePeriodicActionEventHandler {
public:
    static constexpr const char* ClassName = "SuperJumpEventHandler";
    static constexpr const char* FinishFlagKey = "1";
    static constexpr const char* TargetCellKey = "2";
    static constexpr double JumpSeconds = 1.0;
    // Jump height in 768ths of the view height.
    static constexpr double JumpHeight768 = 200.0;
    static constexpr double ReferenceHeight = 768.0;
    static constexpr double ShakePoints = 10.0;
    static constexpr double ShakeMoveSeconds = 0.1;
    static constexpr unsigned ShakeRounds = 2;

    SuperJumpEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    virtual bool shouldActionBePerformed(const Event& event) const;
    bool shouldResetState(const Event& event) const override;
    void onPerformPeriodicAction(const std::shared_ptr<Event>& event,
                                 const std::shared_ptr<EventContext>& context) override;
    Point getPositionToJump(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) const;
    void shakeLandIfRequired(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
    static bool isLandToBeShaken(const Event& event);
    static int getFinishDelay(const Event& event);
    void resetState(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
};

} // namespace quorvane
