#pragma once
// Screens by name, so the game can be started on one screen
// (`quorvane --screen NAME`) and lower folders can show screens of upper
// ones. Each folder adds its screens at start-up, in its registerAll()
// (see src/game/GameStartup.cpp); registry.create(name) makes a new scene
// showing the screen, nullptr (logged) for an unknown name. Main thread only.
#include <functional>
#include <memory>

#include "platform/foundation/Registry.h"

namespace quorvane {

class SceneNode;

class ScreenRegistry {
public:
    using Factory = std::function<std::shared_ptr<SceneNode>()>;

    static inline Registry<Factory> registry{"screen"};
};

} // namespace quorvane
