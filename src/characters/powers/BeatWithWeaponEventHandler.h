#pragma once
// The monster's hammer (14) and maul (15) in story battles: it rises and
// leans in, swings in a loop, lands three hits a second apart (first hit,
// second hit, death) and comes back down; each timeline hit flashes the
// impact icon. It reports the opponent's death to its own character (38).
// Owned by its character.
#include <memory>

#include "characters/powers/BaseAttackEventHandler.h"

namespace quorvane {

class BeatWithWeaponEventHandler : public BaseAttackEventHandler {
public:
    static constexpr const char* ClassName = "BeatWithWeaponEventHandler";
    static constexpr const char* HammerAnimation = "dovu hitting with hammer 1";
    static constexpr const char* MaulAnimation = "dovu hitting with maul";
    static constexpr double RiseSeconds = 0.2;
    static constexpr double LeanDegrees = 20.0;
    static constexpr double FirstHitSeconds = 1.0;
    static constexpr double HitIntervalSeconds = 1.0;
    static constexpr double AfterLastHitSeconds = 0.5;

    BeatWithWeaponEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) override;
    void startAttack(const std::shared_ptr<Event>& event);
    void stopAttack(const std::shared_ptr<Character>& attacker, double rise);
};

} // namespace quorvane
