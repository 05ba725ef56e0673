#pragma once
// A screen to look at the candy counters (`quorvane --screen CounterDemo`):
// the blue and yellow candy counters of a two-player round and the short and
// long candy bars of the story, each moving from 14 to 15 of 18 candies
// shortly after the screen opens. Built on every enter, as screens are.
#include <memory>
#include <vector>

#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class CandyCounter;
class SceneNode;

class CounterDemoLayer : public QuorvaneLayerBase {
public:
    static constexpr const char* ScreenName = "CounterDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr const char* BlueCandy = "counter-candy-blue";
    static constexpr const char* YellowCandy = "counter-candy-yellow";
    static constexpr const char* ShortBar = "counter-candy";
    static constexpr std::int32_t StartCount = 14;
    static constexpr std::int32_t ShownCount = 15;
    static constexpr std::int32_t Target = 18;
    static constexpr double UpdateDelay = 0.5;

    // A scene holding a new demo layer.
    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;

private:
    void addCounter(const std::shared_ptr<CandyCounter>& counter);
    void updateCounters();

    std::vector<std::shared_ptr<CandyCounter>> counters;
};

} // namespace quorvane
