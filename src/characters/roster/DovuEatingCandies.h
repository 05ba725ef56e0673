#pragma once
// The monster eating its candies on the result screen.
// Created by name through CharacterFactory; owned by its scene or strategy.
#include "characters/GoodCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class DovuEatingCandies : public SkeletonCharacter, public GoodCharacter {
public:
    static constexpr const char* ClassName = "DovuEatingCandies";
    static constexpr const char* SkeletonName = "dovu_eating_candies";
    // In scenes it is the view height divided by this.
    static constexpr double SceneHeightDivisor = 5.4;

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
    float getSizeByContext(int characterContext) const override;
};

} // namespace quorvane
