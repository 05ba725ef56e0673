#pragma once
// Snow, rain or clear skies, each a third of the time: the board and story
// scenes call it once per content build.
namespace quorvane {

class Node;

class Weather {
public:
    static constexpr int Snow = 0;
    static constexpr int Rain = 1;
    static constexpr int Clear = 2;

    static void addWeather(Node& node);
};

} // namespace quorvane
