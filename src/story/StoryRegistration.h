#pragma once
// What the story folder puts in place at start-up: its screens in the
// screen registry (one per story row, the replay prompt, the demos),
// "StoryScene" among the scene classes, the frame executors, the coach tips'
// executors by their type names, and the story controller as the pause
// panel's restarter. Called once from the start-up file, after the shell's.
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

class StoryRegistration {
public:
    static void registerAll();
    // The eleven tip executors only (registerAll does this too); tests call it.
    static void registerTipExecutors();
    // The story executors by class name ("TimeDelayExecutor", ...).
    static void registerStoryExecutors();
    // One screen per row of the scene list, each shown by its row's scene class.
    static void registerStoryRowScreens();
    // The board's scene class and its hooks into the story controller and the speech bubble.
    static void registerBoardHooks();
    // The (name, type) rows of "Assets/json/sceneList.json"; empty (logged) when unreadable.
    static std::vector<std::pair<std::string, std::string>> readSceneListRows();
};

} // namespace quorvane
