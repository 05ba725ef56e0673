#pragma once
// A screen to watch the movement and candy-target powers
// (`quorvane --screen MovementDemo`): Dovu walks a scripted round of cells
// while TikTok, with only its target choice and walking powers, picks
// candies on a board of coloured squares. The demo's clock ticks faster than
// the board's, so the ruveduz is soon seen choosing. The layer answers the
// GameController operations the powers use; it owns its grid and characters
// and takes them off the stage on exit.
#include <memory>
#include <vector>

#include "characters/QuietGameController.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class BaseEventContext;
class LandGrid;
class SceneNode;
class SkeletonCharacter;

class MovementDemoLayer : public QuietGameController {
public:
    static constexpr const char* ScreenName = "MovementDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr const char* World = "monster";
    static constexpr int GridSize = 6;
    static constexpr double CountDownSeconds = 0.4;
    static constexpr int CharacterZ = 10;
    static constexpr int CandyZ = 5;

    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
    void onExit() override;
    const std::vector<Point>& getRoute() const { return route; }
    const std::shared_ptr<SkeletonCharacter>& getDovu() const { return dovu; }
    const std::shared_ptr<SkeletonCharacter>& getTikTok() const { return tiktok; }

    // --- GameController: what the demo's powers ask; the rest does nothing ---
    std::vector<Point> getAnswersPositions() override { return correctCells; }
    int getTotalCorrectAnswers() override { return static_cast<int>(correctCells.size()); }
    std::vector<Point> getInCorrectAnswersPositions() override { return wrongCells; }
    std::shared_ptr<LandGrid> getLand() override { return land; }

private:
    void addBoard();
    void addCharacters();
    // A fresh context for one chain (the layer is not kept in one, so no
    // context outlives the screen).
    std::shared_ptr<BaseEventContext> makeContext();
    void walkDovuToNextCell();
    void tick();

    std::shared_ptr<LandGrid> land;
    std::shared_ptr<SkeletonCharacter> dovu;
    std::shared_ptr<SkeletonCharacter> tiktok;
    std::vector<Point> correctCells;
    std::vector<Point> wrongCells;
    std::vector<Point> route;
    std::size_t nextRouteCell = 0;
    int clockValue = 0;
};

} // namespace quorvane
