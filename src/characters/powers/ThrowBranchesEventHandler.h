#pragma once
// Treevil's root: when the monster comes within two cells on its row (on
// either's landing) or on the forced 28, Treevil throws a root. On the board
// the root hits the monster, which is pushed away from Treevil; in the story
// ([point, seconds]) it flies to the point and reports 30. Each root is
// removed once it has hidden. Owned by its character.
#include <memory>

#include "characters/powers/BaseAttackEventHandler.h"

namespace quorvane {

class Sprite;

class ThrowBranchesEventHandler : public BaseAttackEventHandler {
public:
    static constexpr const char* ClassName = "ThrowBranchesEventHandler";
    static constexpr const char* RootImage = "treevil/lt_root.webp";
    static constexpr double RootRise = 10.0;
    static constexpr int RootZ = 999;
    static constexpr double ReachCells = 2.0;
    static constexpr double StoryGrowSeconds = 0.2;
    static constexpr double BoardGrowSeconds = 0.1;
    static constexpr double BoardFlightSeconds = 0.3;
    static constexpr double SpinDegrees = 720.0;

    ThrowBranchesEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) override;
    void applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context);
    // A new root at the thrower's feet, not yet grown, on the screen's node;
    // none when the screen is not a node.
    std::shared_ptr<Sprite> addBranchSprite(const std::shared_ptr<EventContext>& context);
};

} // namespace quorvane
