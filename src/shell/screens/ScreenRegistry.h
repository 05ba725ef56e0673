#pragma once
// Screens by name, so the game can be started on one screen
// (`quorvane --screen NAME`) and lower folders can show screens of upper
// ones. Each folder registers its screens at start-up, in its registerAll()
// (see src/game/GameStartup.cpp). One shared instance; main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Registry.h"

namespace quorvane {

class SceneNode;

class ScreenRegistry {
public:
    using Factory = std::function<std::shared_ptr<SceneNode>()>;

    static ScreenRegistry& getSharedInstance();

    // Replaces an earlier screen of the same name.
    void registerScreen(const std::string& name, Factory factory);
    bool hasScreen(const std::string& name) const;
    // A new scene showing the screen; nullptr for an unknown name.
    std::shared_ptr<SceneNode> createScreen(const std::string& name) const;
    // Sorted.
    std::vector<std::string> getScreenNames() const;
    // Tests.
    void removeAllScreens() { factories.clear(); }

private:
    Registry<Factory> factories{"screen"};
};

} // namespace quorvane
