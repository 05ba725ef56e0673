#pragma once
// Dextra, the monster's friend in the story: free (state 0) or tied up.
// Created by name through CharacterFactory; owned by its scene.
#include <string>

#include "characters/GoodCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class Dextra : public SkeletonCharacter, public GoodCharacter {
public:
    static constexpr const char* ClassName = "Dextra";
    static constexpr const char* SkeletonName = "dextra";
    static constexpr int DefaultState = 0;
    static constexpr const char* FontName = "MarkerFelt-Wide";

    void initCharacter() override;
    void initCharacter(int state);
    int state() const { return currentState; }
    int computeIconSizeFromContext(int characterContext) const override;
    std::string fontName() const override { return FontName; }

private:
    int currentState = DefaultState;
};

} // namespace quorvane
