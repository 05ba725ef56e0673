#pragma once
// Hypno, the ruveduz that hypnotises the monster.
// Created by name through CharacterFactory; owned by its scene or strategy.
#include "characters/BadCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class Hypno : public SkeletonCharacter, public BadCharacter {
public:
    static constexpr const char* ClassName = "Hypno";
    static constexpr const char* SkeletonName = "hypno";

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
};

} // namespace quorvane
