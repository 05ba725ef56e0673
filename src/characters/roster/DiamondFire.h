#pragma once
// A burning diamond of the magic world: a skeleton with a fire effect behind it.
// Created by name through CharacterFactory; owned by its scene or strategy.
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class DiamondFire : public SkeletonCharacter {
public:
    static constexpr const char* ClassName = "DiamondFire";
    static constexpr const char* SkeletonName = "diamond_fire";

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
    // Adds the diamond, then its fire just behind it, half the diamond's
    // height above its feet, with the node's scale and rotation.
    void addToParent(Node& parent, int z) override;
};

} // namespace quorvane
