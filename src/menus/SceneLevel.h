#pragma once
// The level a story screen between levels shows: that of the logged-in
// learner's current scene row, or, with nobody logged in (a screen opened
// by name), that of the named scene's own act. The world menu and the map
// ask it when they enter; it keeps nothing.
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class SceneStrategy;

class SceneLevel {
public:
    // Never null: the resolver's default level when nothing matches.
    static std::shared_ptr<const SceneStrategy> currentLevelFor(const std::string& sceneName);
    // The level of the named scene's own act, whoever is logged in, for a
    // screen that draws the world its row belongs to (the map): opened by
    // name for a learner elsewhere in the story it still finds its own art.
    // In play the learner's current row is that scene, so both agree. The
    // learner's current level when no row has the name.
    static std::shared_ptr<const SceneStrategy> levelOfScene(const std::string& sceneName);

    // The villains the story's board rounds meet in the named scene's world
    // before that scene, in story order: what a learner who has just reached
    // the scene has met there, whoever is logged in.
    static std::vector<std::string> villainsMetBefore(const std::string& sceneName);

private:
    // The level of the named scene's act; null when no row or level matches.
    static std::shared_ptr<const SceneStrategy> levelOfAct(const std::string& sceneName);
};

} // namespace quorvane
