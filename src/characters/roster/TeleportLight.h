#pragma once
// The light of a teleport in story scenes; it only stands.
// Created by name through CharacterFactory; owned by its scene or strategy.
#include "characters/GoodCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class TeleportLight : public SkeletonCharacter, public GoodCharacter {
public:
    static constexpr const char* ClassName = "TeleportLight";
    static constexpr const char* SkeletonName = "teleport_light";
    // Its height in 768ths of the view height, in every context.
    static constexpr double Height768 = 850.0;

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
    float getSizeByContext(int characterContext) const override;
};

} // namespace quorvane
