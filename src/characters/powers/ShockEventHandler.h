#pragma once
// TikTok's shock: when the monster comes within a cell on its row (checked
// mid-jump, on either's step) or on the forced code 19, TikTok zaps it and
// the monster is stung. Never while the monster is already a victim. Owned
// by its character.
#include <memory>

#include "characters/events/BaseEventHandler.h"

namespace quorvane {

class ShockEventHandler : public BaseEventHandler {
public:
    static constexpr const char* ClassName = "ShockEventHandler";
    static constexpr const char* AttackAnimation = "attack";
    static constexpr const char* ShockedAnimation = "shock_2";
    static constexpr const char* ZapSound = "Assets/audio/sounds/zap.mp3";

    ShockEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) override;
    void applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
};

} // namespace quorvane
