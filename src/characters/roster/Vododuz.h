#pragma once
// Vododuz, the ruveduz whose super jumps shake its row.
// Created by name through CharacterFactory; owned by its scene or strategy.
#include "characters/BadCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class Vododuz : public SkeletonCharacter, public BadCharacter {
public:
    static constexpr const char* ClassName = "Vododuz";
    static constexpr const char* SkeletonName = "vododuz";

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
};

} // namespace quorvane
