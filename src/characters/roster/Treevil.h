#pragma once
// Treevil, the ruveduz that throws roots along its row.
// Created by name through CharacterFactory; owned by its scene or strategy.
#include "characters/BadCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class Treevil : public SkeletonCharacter, public BadCharacter {
public:
    static constexpr const char* ClassName = "Treevil";
    static constexpr const char* SkeletonName = "treevil";

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
};

} // namespace quorvane
