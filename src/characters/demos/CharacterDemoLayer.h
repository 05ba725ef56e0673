#pragma once
// A screen to look at characters (`quorvane --screen CharacterDemo`): the
// land of both worlds on one grid (the world of magic above, the monster
// planet below) with skeleton characters idling on it, each named in a
// label. Built on every enter, as screens are; it owns its grids and
// characters and takes the characters off the stage on exit.
#include <memory>
#include <vector>

#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class LandGrid;
class SceneNode;
class SkeletonCharacter;

class CharacterDemoLayer : public QuorvaneLayerBase {
public:
    static constexpr const char* ScreenName = "CharacterDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr const char* MonsterWorld = "monster";
    static constexpr int GridColumns = 6;
    static constexpr int GridRows = 6;
    // Each world takes three of the six rows.
    static constexpr int RowsPerWorld = 3;
    static constexpr int CharacterZ = 10;

    // A scene holding a new demo layer.
    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
    void onExit() override;

    const std::vector<std::shared_ptr<SkeletonCharacter>>& getCharacters() const { return characters; }
    const std::shared_ptr<LandGrid>& getMonsterLand() const { return monsterLand; }
    const std::shared_ptr<LandGrid>& getMagicLand() const { return magicLand; }

private:
    void addLand();
    // Places the character standing on the cell, sized for the board.
    void place(const std::shared_ptr<SkeletonCharacter>& character, int column, int row);
    void addCharacters();

    std::shared_ptr<LandGrid> magicLand;
    std::shared_ptr<LandGrid> monsterLand;
    std::vector<std::shared_ptr<SkeletonCharacter>> characters;
};

} // namespace quorvane
