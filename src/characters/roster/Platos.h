#pragma once
// Platos, the ruveduz that opens portals under the monster. Story frames can
// make it fall (dieNow). Created by name through CharacterFactory; owned by
// its strategy or scene.
#include "characters/BadCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class Platos : public SkeletonCharacter, public BadCharacter {
public:
    static constexpr const char* ClassName = "Platos";
    static constexpr const char* SkeletonName = "platos";
    static constexpr const char* DeathAnimation = "death";

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
    // Stops everything and plays its death once.
    void dieNow();
};

} // namespace quorvane
