#pragma once
// Screen classes by type name, as story rows name them ("StoryScene",
// "VortleScene", "MainMenuLayer", "MapScene"): each folder that owns such a
// screen registers a factory taking the scene's name, and the board its
// factory taking a play mode too. Filled at start-up; one shared instance,
// main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace quorvane {

class SceneNode;

class SceneClassRegistry {
public:
    using SceneFactory = std::function<std::shared_ptr<SceneNode>(const std::string& sceneName)>;
    using BoardSceneFactory =
        std::function<std::shared_ptr<SceneNode>(const std::string& sceneName, int mode, bool withInstructions)>;

    static SceneClassRegistry& getSharedInstance();

    // Replaces an earlier factory of the same type.
    void registerSceneClass(const std::string& type, SceneFactory factory);
    void removeSceneClass(const std::string& type);
    bool hasSceneClass(const std::string& type) const;
    // A new scene of the type showing the named scene; nullptr for an unknown type.
    std::shared_ptr<SceneNode> createScene(const std::string& type, const std::string& sceneName) const;

    // The board scene in a play mode.
    void registerBoardScene(BoardSceneFactory factory) { boardFactory = std::move(factory); }
    bool hasBoardScene() const { return static_cast<bool>(boardFactory); }
    // nullptr (logged) when the board has registered none.
    std::shared_ptr<SceneNode> createBoardScene(const std::string& sceneName, int mode, bool withInstructions) const;
    // A board opened afresh, not restarted: it shows the learner its
    // instructions, as VortleScene::scene(name, mode) does.
    std::shared_ptr<SceneNode> createBoardScene(const std::string& sceneName, int mode) const
    {
        return createBoardScene(sceneName, mode, true);
    }

    // Tests.
    void removeAll();

private:
    std::map<std::string, SceneFactory> factories;
    BoardSceneFactory boardFactory;
};

} // namespace quorvane
