#pragma once
// The "Setup" frame: builds the scene's cast from the frame's "characters"
// list (characters on the story land, the villains and magicians outside
// the view, the speech bubble, the impact and war-hammer props, portals),
// or with the command "Terminate" passes the earlier cast on. Made for one
// frame by the story scene; the nodes it adds belong to the scene.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "configuration/json/object.h"
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class BaseSceneData;
class Character;
class Node;

class SetupExecutor : public BaseExecutor {
public:
    static constexpr const char* TerminateCommand = "Terminate";
    static constexpr const char* CharactersKey = "characters";
    static constexpr const char* NameKey = "name";
    static constexpr const char* PositionXKey = "positionX";
    static constexpr const char* PositionYKey = "positionY";
    static constexpr const char* CountKey = "count";
    static constexpr const char* PositionsKey = "positions";
    static constexpr const char* InputPortalName = "InputPortal";
    static constexpr const char* OutputPortalName = "OutputPortal";
    static constexpr const char* ImpactIconName = "ImpactIcon";
    static constexpr const char* WarHammerName = "WarHammer";
    static constexpr const char* ImpactImage = "Assets/image/activities/math/vortlemenu/impact-mask.webp";
    static constexpr const char* WarHammerImage = "dovu/wepon_1.webp";
    static constexpr const char* BubbleText = "Dummy Content";
    static constexpr const char* BubbleIdentifier = "speech";
    static constexpr double BubbleFontUnits = 0.25;
    static constexpr double BubbleXShare = 0.5;
    static constexpr double BubbleYShare = 7.8 / 10.0;
    static constexpr double BubbleWidthDivisor = 1.5;
    static constexpr int InputPortalType = 0;
    static constexpr int OutputPortalType = 1;
    // Portals are a quarter of the view high; a lift is in sixteenths of it.
    static constexpr double PortalHeightShare = 0.25;
    static constexpr double PortalLiftUnit = 0.0625;
    static constexpr int CharacterZ = 2;
    static constexpr int PropZ = 100;
    // Grid cells of the story land.
    static constexpr float DextraX = 5.0f;
    static constexpr float DextraY = 3.0f;
    static constexpr float RuveduzX = 4.0f;
    static constexpr float RuveduzY = 3.0f;
    static constexpr float ShieldX = 3.0f;
    static constexpr float ShieldY = 3.0f;
    static constexpr float TeleportLightX = 2.5f;
    static constexpr float TeleportLightY = -1.0f;
    // A figure placed on the land keeps this share of the view's width clear
    // of the screen's edges: one wider than its cell, in the first or last
    // column, would otherwise lose an arm to the edge.
    static constexpr double ViewEdgeMarginShare = 0.01;

    SetupExecutor();

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;

    std::shared_ptr<SceneData> initialize();
    std::shared_ptr<SceneData> terminate() { return getSceneData(); }

    std::shared_ptr<Character> addCharacter(const std::string& characterClass, const std::string& name);
    std::shared_ptr<Character> addCharacter(const std::string& characterClass, const std::string& name, float gridX,
                                            float gridY);
    std::shared_ptr<Character> addRuveduz(const std::string& characterClass, const std::string& name, float gridX,
                                          float gridY);
    std::shared_ptr<Character> addPortal(int portalType);
    void addPortals(const json::object& entry, int portalType);

private:
    using Entry = std::function<void(SetupExecutor&, const json::object&)>;
    static const std::map<std::string, Entry>& entries();

    void addEntry(const json::object& entry);
    void addDovu(const json::object& entry);
    void addDarkMagician();
    void addWhiteMagician();
    void addSpeechBubbles();
    void addProp(const char* image, std::int64_t tag, const char* name);
    // Slides the figure sideways just enough for its setup pose to lie
    // inside the view.
    void keepInsideView(Character& character);

    std::shared_ptr<BaseSceneData> cast;
};

} // namespace quorvane
