#pragma once
// The dark magician: beside the board it swoops in and swaps the ruveduz; in
// the story, in state 4, it looks to its right. Created by name through
// CharacterFactory; owned by its strategy or scene.
#include <map>
#include <string>

#include "characters/BadCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class DarkMagician : public SkeletonCharacter, public BadCharacter {
public:
    static constexpr const char* ClassName = "DarkMagician";
    static constexpr const char* SkeletonName = "dark_magician";
    static constexpr int DefaultState = 0;
    static constexpr int LookingRightState = 4;
    static constexpr const char* FontName = "Creepster-Regular";
    // On the board it is this share of the view height tall.
    static constexpr double BoardHeightShare = 0.25;

    void initCharacter() override;
    void initCharacterWithState(int state);
    int state() const { return currentState; }
    bool hasFeelings() const override { return true; }
    std::map<std::string, std::string> getSlotVsAttachmentsForCurrentState() const override;
    int computeIconSizeFromContext(int characterContext) const override;
    float getSizeByContext(int characterContext) const override;
    std::string fontName() const override { return FontName; }

private:
    int currentState = DefaultState;
};

} // namespace quorvane
