#pragma once
// The home screen until the menus bring the real one: the meadow, the
// game's name and a line saying what this is. Registered as "Home" by the
// shell; the menus register their own home screen over it.
#include <memory>

#include "data/names/ScreenNames.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class SceneNode;

class HomePlaceholderLayer : public QuorvaneLayerBase {
public:
    static constexpr const char* ScreenName = ScreenNames::Home;
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr const char* TitleText = "Numblewick";
    static constexpr const char* SubtitleText = "Maths adventures are on their way!";
    // Heights as shares of the view.
    static constexpr double TitleHeightShare = 0.62;
    static constexpr double SubtitleHeightShare = 0.45;
    static constexpr double OutlineWidth = 3.0;

    // A scene holding a new placeholder layer.
    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
};

} // namespace quorvane
