#pragma once
// A portal: the way in (yellow) or the way out (purple). Made by the portal
// power and the story set-up, which own it while it stands.
#include "characters/SkeletonCharacter.h"

namespace quorvane {

class Portal : public SkeletonCharacter {
public:
    static constexpr const char* ClassName = "Portal";
    static constexpr const char* SkeletonName = "portal";
    static constexpr const char* InputAnimation = "yellow_1";
    static constexpr const char* OutputAnimation = "purple_1";

    // A factory by class name makes an input portal.
    void initCharacter() override { initPortal(false); }
    void initPortal(bool isOutput);
    bool isOutput() const { return output; }
    int computeIconSizeFromContext(int characterContext) const override;

private:
    bool output = false;
};

} // namespace quorvane
