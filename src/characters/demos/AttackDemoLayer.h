#pragma once
// A screen to watch the attack powers (`quorvane --screen AttackDemo`), one
// after the other on a row of the board: Dovu's hammer battle with TikTok,
// Zazorare pushing Dovu away, and DarkFly's push. The layer answers the
// GameController operations the powers use, holds the impact icon (tag 301)
// and the war hammer (tag 302); it owns its grid and characters and takes
// them off the stage on exit.
#include <memory>
#include <optional>
#include <string>

#include "characters/QuietGameController.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class BaseEventContext;
class Character;
class LandGrid;
class SceneNode;
class SkeletonCharacter;

class AttackDemoLayer : public QuietGameController {
public:
    static constexpr const char* ScreenName = "AttackDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr const char* ImpactImage = "Assets/image/quorvane/battle/impact.webp";
    static constexpr const char* WarHammerImage = "dovu/wepon_1.webp";
    static constexpr const char* World = "monster";
    static constexpr int GridSize = 6;
    static constexpr int Row = 3;
    static constexpr int CharacterZ = 10;
    // When each act starts, in seconds from the screen's start.
    static constexpr double HammerAt = 0.25;
    static constexpr double PushAt = 5.25;
    static constexpr double FlyPushAt = 8.5;

    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
    void onExit() override;

    const std::shared_ptr<SkeletonCharacter>& getDovu() const { return dovu; }
    // The villain of the current act.
    const std::shared_ptr<SkeletonCharacter>& getVillain() const { return villain; }

    // --- GameController: what the demo's powers ask; the rest does nothing ---
    std::shared_ptr<LandGrid> getLand() override { return land; }

private:
    // Replaces the villain by a new one of the class on the cell.
    void bringVillain(const std::string& className, int column);
    void place(const std::shared_ptr<SkeletonCharacter>& character, int column);
    std::shared_ptr<BaseEventContext> makeContext();
    void startHammer();
    void startPush();
    void startFlyPush();
    // Dovu walks along the row to the column.
    void walkDovuTo(int column);

    std::shared_ptr<LandGrid> land;
    std::shared_ptr<SkeletonCharacter> dovu;
    std::shared_ptr<SkeletonCharacter> villain;
};

} // namespace quorvane
