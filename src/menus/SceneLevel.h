#pragma once
// The level a story screen between levels shows: that of the logged-in
// learner's current scene row, or, with nobody logged in (a screen opened
// by name), that of the named scene's own act. The world menu and the map
// ask it when they enter; it keeps nothing.
#include <memory>
#include <string>

namespace quorvane {

class SceneStrategy;

class SceneLevel {
public:
    // Never null: the resolver's default level when nothing matches.
    static std::shared_ptr<const SceneStrategy> currentLevelFor(const std::string& sceneName);
};

} // namespace quorvane
