#pragma once
// Zazorare, the ruveduz that pushes the monster away and eats candies.
// Created by name through CharacterFactory; owned by its scene or strategy.
#include "characters/BadCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class Zazorare : public SkeletonCharacter, public BadCharacter {
public:
    static constexpr const char* ClassName = "Zazorare";
    static constexpr const char* SkeletonName = "zazorare";
    static constexpr const char* FontName = "Akron-Sans-NBP";
    static constexpr double FontUnits = 0.3125;

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
    std::string fontName() const override { return FontName; }
    double fontSize() const override;
};

} // namespace quorvane
