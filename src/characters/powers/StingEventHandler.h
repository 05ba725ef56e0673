#pragma once
// Tentacly's sting: when the monster is on its very cell (checked mid-jump,
// on either's step) or on the forced code 23, the monster is stung and
// Tentacly turns to it for a second with a stinging hand. Never while the
// monster is already a victim. Owned by its character.
#include <memory>

#include "characters/events/BaseEventHandler.h"

namespace quorvane {

class StingEventHandler : public BaseEventHandler {
public:
    static constexpr const char* ClassName = "StingEventHandler";
    static constexpr const char* StingAnimation = "rt_sting_hand";
    static constexpr const char* ZapSound = "Assets/audio/sounds/zap.mp3";
    static constexpr double FacingSeconds = 1.0;

    StingEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) override;
    void applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
    // Mirrors the attacker and mirrors it back after the seconds.
    static void faceFor(Character& attacker, double seconds);
};

} // namespace quorvane
