#pragma once
// DarkFly, the flying ruveduz: it flies to random cells and pushes the
// monster; state 2 is the fast-flying variant. Created by name through
// CharacterFactory; owned by its strategy.
#include "characters/BadCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class DarkFly : public SkeletonCharacter, public BadCharacter {
public:
    static constexpr const char* ClassName = "DarkFly";
    static constexpr const char* SkeletonName = "fly_minion";
    static constexpr int DefaultState = 2;

    void initCharacter() override;
    void initCharacterWithState(int state);
    int state() const { return currentState; }
    int computeIconSizeFromContext(int characterContext) const override;

private:
    int currentState = DefaultState;
};

} // namespace quorvane
