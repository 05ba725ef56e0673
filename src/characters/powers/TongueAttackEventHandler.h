#pragma once
// Darkagon's tongue: it reaches the monster on its row up to a column away
// (checked mid-jump, on either's step) or on the forced code 23; Darkagon
// turns to it for two seconds and the monster is stung and slimed. Never
// while the monster is already a victim. Owned by its character.
#include <memory>

#include "characters/events/BaseEventHandler.h"

namespace quorvane {

class TongueAttackEventHandler : public BaseEventHandler {
public:
    static constexpr const char* ClassName = "TongueAttackEventHandler";
    static constexpr const char* TongueAnimation = "fast_attack";
    static constexpr const char* SlimedAnimation = "slime";
    static constexpr const char* ZapSound = "Assets/audio/sounds/zap.mp3";
    static constexpr double FacingSeconds = 2.0;
    static constexpr int ReachColumns = 1;

    TongueAttackEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) override;
    void applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
};

} // namespace quorvane
