#pragma once
// What a result screen offers the board that ends on it: the board makes the
// screen by the class name its play strategy gives, places it over itself
// and hands it the round's record. The solo screen lives with the menus, the
// two-player one with the board; each registers its factory under its class
// name at start-up. The board's engine scene owns the made layer.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Registry.h"

namespace quorvane {

class GameBoardDetail;
class Node;

class ResultLayer {
public:
    using Factory = std::function<std::shared_ptr<Node>()>;

    virtual ~ResultLayer() = default;

    // Builds the screen and starts its timeline; `sceneName` is the board
    // layer's name (the level's scene name in story play).
    virtual void setupWith(const std::string& sceneName, const std::shared_ptr<GameBoardDetail>& detail) = 0;

    // Result screens by class name. A made node must also be a ResultLayer.
    static inline Registry<Factory> registry{"result screen"};
};

} // namespace quorvane
