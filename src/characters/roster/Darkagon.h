#pragma once
// Darkagon, the ruveduz whose tongue reaches the next column.
// Created by name through CharacterFactory; owned by its scene or strategy.
#include "characters/BadCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class Darkagon : public SkeletonCharacter, public BadCharacter {
public:
    static constexpr const char* ClassName = "Darkagon";
    static constexpr const char* SkeletonName = "darkagon";

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
};

} // namespace quorvane
