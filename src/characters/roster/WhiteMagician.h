#pragma once
// The white magician of the story; its state picks the second idle loop.
// Created by name through CharacterFactory; owned by its scene.
#include <string>

#include "characters/GoodCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class WhiteMagician : public SkeletonCharacter, public GoodCharacter {
public:
    static constexpr const char* ClassName = "WhiteMagician";
    static constexpr const char* SkeletonName = "white_magician";
    static constexpr int DefaultState = 0;
    static constexpr const char* FontName = "EquinoxLetPlain";
    // Its speech is larger than the others'.
    static constexpr double FontSizeFactor = 1.33;

    void initCharacter() override;
    void initCharacterWithState(int state);
    int state() const { return currentState; }
    int computeIconSizeFromContext(int characterContext) const override;
    std::string fontName() const override { return FontName; }
    double fontSize() const override;

private:
    int currentState = DefaultState;
};

} // namespace quorvane
