#pragma once
// Zazorare's push: when the monster comes within a cell on its row, both
// stop, Zazorare swings a hand towards it, and when the hand touches (the
// timeline's 27) the monster is pushed away (21 left, 22 right). One push
// at a time: while a hand is on its way no second one starts, and a hand
// that arrives when the monster is already a victim or dead pushes nobody.
// Owned by its character.
#include <memory>

#include "characters/powers/BaseAttackEventHandler.h"

namespace quorvane {

class PushEventHandler : public BaseAttackEventHandler {
public:
    static constexpr const char* ClassName = "PushEventHandler";
    static constexpr const char* PushRightAnimation = "lt_hand_pushing";
    static constexpr const char* PushLeftAnimation = "rt_hand_pushing";
    // How often the action that keeps a pending push wakes; it only holds.
    static constexpr double KeepAliveSeconds = 1.0;

    PushEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) override;
    void applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
    // Raises the push on the other character of the copy's target.
    void raiseOnPushedEventOnOpponent(const std::shared_ptr<Event>& copy, const std::shared_ptr<EventContext>& context,
                                      bool pushRight);
    bool isPushPending() const { return pushPending; }

private:
    bool pushPending = false;
};

} // namespace quorvane
