#pragma once
// TikTok, the ruveduz that shocks the monster at a touch.
// Created by name through CharacterFactory; owned by its scene or strategy.
#include "characters/BadCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class TikTok : public SkeletonCharacter, public BadCharacter {
public:
    static constexpr const char* ClassName = "TikTok";
    static constexpr const char* SkeletonName = "tiktok";

    void initCharacter() override;
    int computeIconSizeFromContext(int characterContext) const override;
};

} // namespace quorvane
