#pragma once
// The world menu: the worlds as planets on a horizontal sliding strip, the
// planet nearest the middle drawn largest. Only the active world can be
// entered, which ends the story scene; the hand button goes back. When the
// level has just opened a new world, the strip slides to it, its lock
// opens and bursts, and it becomes the active one for this visit. The
// story makes it by class name; its scene owns it and it is rebuilt on
// every enter. It stands as the scene of the lock's event context.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/QuietGameController.h"
#include "data/names/EventNames.h"
#include "data/names/ScreenNames.h"
#include "menus/CCSlidingLayerCallback.h"

namespace quorvane {

class Button;
class CCSlidingLayer;
class IconWithText;
class LandGrid;
class Planet;
class SceneNode;
class SceneStrategy;

class MainMenuLayer : public QuietGameController, public CCSlidingLayerCallback {
public:
    static constexpr const char* ClassName = ScreenNames::MainMenuLayer;
    static constexpr std::int64_t LayerTag = 8888;
    static constexpr int StripZ = 10;
    static constexpr int HandButtonZ = StripZ + 1;
    static constexpr int PlanetZ = 1;
    static constexpr const char* BackgroundMusic = "Assets/audio/music/background/Stick_Man_Dance.m4a";
    // Space for the planets to float in; covering the view keeps the stars round.
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/worlds.webp";
    static constexpr const char* PlanetIconPath = "Assets/image/activities/math/vortlemenu/planets/%@.webp";
    static constexpr double SlotUnits = 3.0;
    static constexpr double FontUnits = 0.3125;
    static constexpr double HandButtonHeightShare = 0.9;
    // Planet pictures are this share of the view's height.
    static constexpr float IconHeightShare = 0.25f;
    static constexpr float LabelWidthShare = 0.9f;
    static constexpr float LargestFactor = 1.3f;
    static constexpr float SmallestFactor = 0.5f;
    static constexpr double UnlockDelaySeconds = 1.0;
    static constexpr int UnlockSlideSteps = 200;
    static constexpr double UnlockSlideStepSeconds = 0.01;
    static constexpr double UnlockPauseSeconds = 0.5;
    static constexpr double LockVanishSeconds = 0.3;
    static constexpr int ExplosionParticles = 100;
    static constexpr double ExplosionAngle = 0.0;
    static constexpr double ExplosionAngleSpread = 360.0;
    static constexpr double ExplosionGravityY = -10.0;
    static constexpr const char* UnknownSceneName = "Unknown";

    // A new scene holding a new menu named after the scene.
    static std::shared_ptr<SceneNode> scene(const std::string& sceneName);

    void onEnter() override;
    void onExit() override;
    // The menu has no land.
    std::shared_ptr<LandGrid> getLand() override { return nullptr; }

    // Builds the strip and the planets.
    void addPlanets(const SceneStrategy& level);
    // The planet slot size in points.
    int planetsIconContentSize() const;
    // The distance between planet centres.
    int computeXRoom(int slotSize) const;
    static int computeXRoom(double viewWidth, int slotSize, std::size_t planetCount);
    float computeLabelScale(int room, const IconWithText& planetIconWithText) const;

    // The unlock: the slide, the lock opening, the lock vanishing.
    void startUnlockNextWorld(const SceneStrategy& level);
    void actualUnlock(const std::shared_ptr<Planet>& planet, const std::shared_ptr<Planet>& previousWorld);
    void onAfterActualUnlock(const std::any& arguments);

    void sliderPositionUpdated(const Point& position) override;
    void sliderClicked(const Point& point) override;
    // Enters the world when it is one of this visit's, open and active.
    void onPlanetClicked(const std::shared_ptr<Planet>& planet);

    const std::vector<std::shared_ptr<Planet>>& getPlanets() const { return planets; }
    const std::shared_ptr<CCSlidingLayer>& getSlidingLayer() const { return slidingLayer; }
    const std::shared_ptr<Button>& getBackbutton() const { return backbutton; }

private:
    // Ends the visit at most once, however many taps arrive before the scene changes.
    bool beginLeaving();
    std::string sceneNameOrUnknown() const;

    std::int64_t startTime = 0;
    std::shared_ptr<Button> backbutton;
    std::shared_ptr<CCSlidingLayer> slidingLayer;
    std::vector<std::shared_ptr<Planet>> planets;
    bool leaving = false;
    bool exited = false;
};

} // namespace quorvane
