#pragma once
// A lock of the world map: one damage stage, which opens it.
// Created by name through CharacterFactory; owned by its scene or strategy.
#include "characters/BadCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class Lock : public SkeletonCharacter, public BadCharacter {
public:
    static constexpr const char* ClassName = "Lock";
    static constexpr const char* SkeletonName = "lock";

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
};

} // namespace quorvane
