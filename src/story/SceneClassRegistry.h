#pragma once
// Screen classes by type name, as story rows name them ("StoryScene",
// "VortleScene", "MainMenuLayer", "MapScene"): each folder that owns such a
// screen adds a factory taking the scene's name, and the board installs its
// factory taking a play mode too. Filled at start-up; main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Registry.h"
#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class SceneNode;

class SceneClassRegistry {
public:
    using SceneFactory = std::function<std::shared_ptr<SceneNode>(const std::string& sceneName)>;
    using BoardSceneFactory =
        std::function<std::shared_ptr<SceneNode>(const std::string& sceneName, int mode, bool withInstructions)>;

    // registry.create(type, sceneName): a new scene of the type showing the
    // named scene; nullptr (logged) for an unknown type.
    static inline Registry<SceneFactory> registry{"scene class"};
    // The board scene in a play mode.
    static inline ServiceSlot<BoardSceneFactory> boardScene;

    // The board scene in the mode; nullptr (logged) while the board has
    // installed none. A board opened afresh, not restarted, shows the
    // learner its instructions, as VortleScene::scene(name, mode) does.
    static std::shared_ptr<SceneNode> createBoardScene(const std::string& sceneName, int mode,
                                                       bool withInstructions = true);

    // Tests: empties the registry and the board's slot.
    static void removeAll();
};

} // namespace quorvane
