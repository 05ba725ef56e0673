#pragma once
// A screen to watch the magic powers (`quorvane --screen MagicPowersDemo`),
// one after the other: Vododuz's earthquake, Treevil's root, Hypno's hops,
// Platos's portals, and the dark magician swapping the ruveduz (its clock
// ticks twice a second). The layer answers the GameController operations
// the powers use; it owns its grid and characters and takes them off the
// stage on exit.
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

class MagicPowersDemoLayer : public QuietGameController {
public:
    static constexpr const char* ScreenName = "MagicPowersDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr const char* ImpactImage = "Assets/image/quorvane/battle/impact.webp";
    static constexpr const char* World = "magic";
    static constexpr int GridSize = 6;
    static constexpr int Row = 2;
    static constexpr int CharacterZ = 10;
    static constexpr int MagicianZ = 12;
    static constexpr double QuakeAt = 0.2;
    static constexpr double RootAt = 2.5;
    static constexpr double HypnosisAt = 5.0;
    static constexpr double PortalsAt = 9.5;
    static constexpr double SwapAt = 13.0;
    static constexpr double SwapTickSeconds = 0.5;

    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
    void onExit() override;

    const std::shared_ptr<SkeletonCharacter>& getDovu() const { return dovu; }
    const std::shared_ptr<SkeletonCharacter>& getVillain() const { return villain; }
    const std::shared_ptr<SkeletonCharacter>& getMagician() const { return magician; }

    // --- GameController: what the demo's powers ask; the rest does nothing ---
    std::shared_ptr<LandGrid> getLand() override { return land; }

private:
    void bringVillain(const std::string& className, const Point& cell);
    void place(const std::shared_ptr<SkeletonCharacter>& character, const Point& cell, int z);
    void putDovu(int column);
    std::shared_ptr<BaseEventContext> makeContext();
    void raiseOnVillain(int type);
    void startQuake();
    void startRoot();
    void startHypnosis();
    void startPortals();
    void startSwap();
    void tick();

    std::shared_ptr<LandGrid> land;
    std::shared_ptr<SkeletonCharacter> dovu;
    std::shared_ptr<SkeletonCharacter> villain;
    std::shared_ptr<SkeletonCharacter> magician;
    int clockValue = 0;
};

} // namespace quorvane
