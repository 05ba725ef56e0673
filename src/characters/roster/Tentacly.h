#pragma once
// Tentacly, the stinging ruveduz of the board.
// Created by name through CharacterFactory; owned by its scene or strategy.
#include "characters/BadCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class Tentacly : public SkeletonCharacter, public BadCharacter {
public:
    static constexpr const char* ClassName = "Tentacly";
    static constexpr const char* SkeletonName = "tentacly";

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
};

} // namespace quorvane
