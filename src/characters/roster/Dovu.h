#pragma once
// Dovu, the player's monster: its state picks the blink and idle loops, the
// face and the shield; the victim powers set state 4 while it is hit. The
// second player's monster wears the skin "yellow". Owned by its scene or
// strategy; created by name through CharacterFactory.
#include <map>
#include <string>

#include "characters/GoodCharacter.h"
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class Dovu : public SkeletonCharacter, public GoodCharacter {
public:
    static constexpr const char* ClassName = "Dovu";
    static constexpr const char* SkeletonName = "dovu";
    static constexpr int DefaultState = 7;
    static constexpr const char* FontName = "Chalkboard-Bold";
    static constexpr const char* Skin = "blue";
    static constexpr const char* SecondarySkin = "yellow";
    static constexpr const char* FaceSlot = "Dovu_head";
    static constexpr const char* ShieldSlot = "magic_shield";

    // State 7, determined.
    void initCharacter() override;
    void initCharacter(int state);
    int state() const { return currentState; }
    // Stores the state and puts on its face and shield.
    void setState(int state);

    bool hasFeelings() const override { return true; }
    std::map<std::string, std::string> getSlotVsAttachmentsForCurrentState() const override;
    std::string getFaceExpressionForCurrentState() const;
    // The empty name shows no shield.
    std::string getShieldForCurrentState() const;
    void applySecondarySkin() override;
    int getCandyCount() const override;
    int computeIconSizeFromContext(int characterContext) const override;
    std::string fontName() const override { return FontName; }

private:
    void addAnimationsForState();

    int currentState = DefaultState;
};

} // namespace quorvane
