#pragma once
// The world map shown between story levels: the world's tile map across the
// view, the villains met earlier in this world standing on it, and the hero
// hopping from his start along the marked steps to the next villain, who
// then fades in and blinks. After a pause, or at a tap once the walk is
// over, the story moves on. The story makes it by class name; its scene
// owns it and it is rebuilt on every enter.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/names/EventNames.h"
#include "data/names/ScreenNames.h"
#include "platform/engine/Point.h"
#include "platform/engine/TMXObjectGroup.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class Character;
class FiniteTimeAction;
class SceneNode;
class SceneStrategy;
class TMXTiledMap;

class MapScene : public QuorvaneLayerBase {
public:
    static constexpr const char* ClassName = ScreenNames::MapScene;
    static constexpr std::int64_t LayerTag = 8888;
    static constexpr const char* MapPathFormat = "Assets/image/quorvane/%@/map/map.tmx";
    static constexpr const char* RuveduzObject = "ruveduz";
    static constexpr const char* OriginObject = "origin";
    static constexpr const char* StepObjectPrefix = "step";
    static constexpr const char* StateProperty = "state";
    static constexpr const char* FlippedProperty = "isFlipped";
    // Answer keys of addRuveduz.
    static constexpr const char* RuveduzKey = "ruveduz";
    static constexpr const char* RuveduzPathKey = "ruveduzPath";
    static constexpr int RuveduzZ = 10;
    static constexpr int HeroZ = 11;
    static constexpr int MapZ = 0;
    // The character context of the board, for the villains' sizes.
    static constexpr int BoardDisplayContext = 0;
    static constexpr double HeroWidthDivisor = 15.0;
    static constexpr double WalkDelaySeconds = 1.0;
    static constexpr double JumpSeconds = 0.5;
    // The jump height in 768ths of the view's height.
    static constexpr double JumpHeight768 = 20.0;
    static constexpr double ReferenceHeight = 768.0;
    static constexpr int JumpsPerStep = 1;
    static constexpr double NoStepsWaitSeconds = 1.0;
    static constexpr double RuveduzFadeSeconds = 0.5;
    static constexpr double RuveduzBlinkSeconds = 2.0;
    static constexpr int RuveduzBlinks = 3;
    static constexpr double AfterWalkSeconds = 0.5;
    static constexpr double MoveOnSeconds = 3.0;
    static constexpr const char* MoveOnTimer = "moveToNextScreen";
    static constexpr const char* AnalyticsCategory = "Map";
    static constexpr const char* AnalyticsStart = kStartAction;
    static constexpr const char* AnalyticsEnd = kEndAction;
    static constexpr const char* UnknownSceneName = "Unknown";
    // The road's marks, drawn from the map's groups in their order (the
    // story's): a ticked badge by each villain behind the hero, a flag where
    // he goes next, a stone with a question mark at each one still ahead,
    // and a paw print on each hop of the way to the flag.
    static constexpr const char* MarkPathFormat = "Assets/image/quorvane/%@/map/%@.webp";
    static constexpr const char* MetMarkName = "met_mark";
    static constexpr const char* NextMarkName = "next_mark";
    static constexpr const char* AheadMarkName = "ahead_mark";
    static constexpr const char* StepMarkName = "step_mark";
    // Marks under the villains and the hero, badges in front of the villains.
    static constexpr int GroundMarkZ = 5;
    static constexpr int BadgeZ = RuveduzZ + 1;
    // Where on each picture its spot lies (the flag's ring, the stone's foot).
    static constexpr double NextMarkAnchorY = 0.15;
    static constexpr double AheadMarkAnchorY = 0.14;
    // The badge sits beside a villain's feet, in map points at the map's size.
    static constexpr double BadgeOffsetX = 34.0;
    static constexpr double BadgeOffsetY = 8.0;
    // The flag breathes so the eye finds it.
    static constexpr double NextMarkPulseScale = 1.12;
    static constexpr double NextMarkPulseSeconds = 0.6;

    // What addRuveduz placed: the character and its object group.
    struct PlacedRuveduz {
        std::shared_ptr<Character> ruveduz;
        std::optional<TMXObjectGroup> ruveduzPath;
    };

    // A new scene holding a map named after the scene.
    static std::shared_ptr<SceneNode> scene(const std::string& sceneName);

    void onEnter() override;
    void onExit() override;
    // Ends the screen at once, once the walk is over.
    bool touchBegan(Touch& touch, const TouchEvent& event) override;

    // The screen point of a map point.
    Point getPositionFrom(const Point& mapPoint, const TMXTiledMap& tileMap) const;
    // Places the named villain at its "ruveduz" object; nothing without a group.
    PlacedRuveduz addRuveduz(const std::string& name, TMXTiledMap& tileMap, double opacity);
    // The hero's hops along the group's "step" objects.
    std::shared_ptr<FiniteTimeAction> getMoveStepSequence(const TMXObjectGroup* group, const TMXTiledMap& tileMap);
    void onAfterDovuMoved();
    void moveToNextScreen();

    double getContentScaleOfMapBackground() const { return contentScaleOfMapBackground; }
    double getScalingFactorForPosition() const { return scalingFactorForPosition; }
    const std::shared_ptr<TMXTiledMap>& getTileMap() const { return tileMap; }
    const std::shared_ptr<Character>& getHero() const { return hero; }
    const std::shared_ptr<Character>& getNextRuveduz() const { return nextRuveduz; }
    const std::map<std::string, std::shared_ptr<Character>>& getPlacedRuveduzs() const { return placed; }

private:
    void addMap(const SceneStrategy& level);
    void addHero(const TMXObjectGroup* group);
    // The villains this map shows as met: the learner's, when the map is the
    // learner's current scene; otherwise those its own place in the story meets.
    std::vector<std::string> villainsMetBefore() const;
    void addRoadMarks(const std::string& world, const std::optional<std::string>& next);
    std::shared_ptr<Node> addMark(const std::string& world, const char* mark, const Point& at, double anchorY, int z);
    static bool isFlipped(const TMXObjectGroup::Object& object);
    std::string sceneNameOrUnknown() const;

    std::int64_t startTime = 0;
    double contentScaleOfMapBackground = 1.0;
    double scalingFactorForPosition = 1.0;
    std::shared_ptr<TMXTiledMap> tileMap;
    std::shared_ptr<Character> hero;
    std::shared_ptr<Character> nextRuveduz;
    std::map<std::string, std::shared_ptr<Character>> placed;
    bool ended = false;
};

} // namespace quorvane
