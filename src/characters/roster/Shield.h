#pragma once
// A shield the monster breaks in the story: two glows, then it shatters.
// Created by name through CharacterFactory; owned by its scene.
#include "characters/BadCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class Shield : public SkeletonCharacter, public BadCharacter {
public:
    static constexpr const char* ClassName = "Shield";
    static constexpr const char* SkeletonName = "shield";
    // Half the view height tall in every context.
    static constexpr double HeightShare = 0.5;

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
    float getSizeByContext(int characterContext) const override;
};

} // namespace quorvane
