#pragma once
// The monster's war hammer (16) in story battles: three throws a second
// apart; each throw's timeline release (18) sends the hammer (tag 302 on the
// scene) spinning to the opponent, and each second lands one hit (first,
// second, death) whether or not a hammer has arrived. It reports the
// opponent's death to its own character (38). Owned by its character.
#include <memory>
#include <optional>

#include "characters/powers/BaseAttackEventHandler.h"

namespace quorvane {

class ThrowWarHammerEventHandler : public BaseAttackEventHandler {
public:
    static constexpr const char* ClassName = "ThrowWarHammerEventHandler";
    static constexpr const char* ThrowAnimation = "dovu_throwing_war_hammer";
    static constexpr double HitIntervalSeconds = 1.0;
    static constexpr double EndAfterLastHitSeconds = 0.5;
    static constexpr double DefaultFlightSeconds = 0.5;
    static constexpr double SpinDegrees = 720.0;
    static constexpr double FadeSeconds = 0.1;
    // The hammer starts this share of the thrower's width beside it and half
    // its height up.
    static constexpr double SideDivisor = 1.5;
    static constexpr double RiseShare = 0.5;

    ThrowWarHammerEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) override;
    // One flight to the point; 0.5 s without a flight time.
    void throwWarHammer(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context,
                        const Point& target, std::optional<double> flightSeconds);
    void startAttack(const std::shared_ptr<Character>& thrower);
    void stopAttack(const std::shared_ptr<Character>& thrower);
    void endAttack(const std::shared_ptr<Character>& thrower);

protected:
    // A listener on the thrower's release (18) that throws to the point.
    void listenForRelease(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context,
                          const Point& target, std::optional<double> flightSeconds);
};

} // namespace quorvane
