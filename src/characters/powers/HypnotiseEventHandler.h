#pragma once
// Hypno's hypnosis: when the monster comes within one and a half cells on
// its row (on either's landing) or on the forced 31, Hypno's rings pulse
// and the monster is hypnotised (32). Never while the monster is already a
// victim. Owned by its character.
#include <memory>

#include "characters/powers/BaseAttackEventHandler.h"

namespace quorvane {

class HypnotiseEventHandler : public BaseAttackEventHandler {
public:
    static constexpr const char* ClassName = "HypnotiseEventHandler";
    static constexpr const char* RingsAnimation = "pulsating_hypnorings";
    static constexpr double ReachCells = 1.5;

    HypnotiseEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) override;
    void applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
};

} // namespace quorvane
