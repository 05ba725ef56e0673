#pragma once
// A screen to look at every character (`quorvane --screen RosterDemo`): all
// nineteen classes, made by name through CharacterFactory, idling in a grid
// at board size, each named. Built on every enter; it owns its characters
// and takes them off the stage on exit.
#include <memory>
#include <vector>

#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class SceneNode;
class SkeletonCharacter;

class RosterDemoLayer : public QuorvaneLayerBase {
public:
    static constexpr const char* ScreenName = "RosterDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr int Columns = 5;
    static constexpr int Rows = 4;
    static constexpr int CharacterZ = 10;

    // The classes shown, in roster order.
    static const std::vector<const char*>& rosterClassNames();
    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
    void onExit() override;

    const std::vector<std::shared_ptr<SkeletonCharacter>>& getCharacters() const { return characters; }

private:
    void addCharacters();

    std::vector<std::shared_ptr<SkeletonCharacter>> characters;
};

} // namespace quorvane
