#pragma once
// Snow, rain or clear skies, each a third of the time: the board and story
// scenes call it once per content build. Snow and rain never fall from a
// sunny sky: given the scene's backdrop, they first draw a deck of grey
// clouds over it (every backdrop keeps its sun or moon up there).
#include <memory>

namespace quorvane {

class Node;
class Sprite;

class Weather {
public:
    static constexpr int Snow = 0;
    static constexpr int Rain = 1;
    static constexpr int Clear = 2;
    static constexpr const char* OvercastImage = "Assets/image/quorvane/particles/overcast.webp";
    static constexpr const char* OvercastName = "overcast";

    // Adds snow, rain or nothing to the node and answers which.
    static int addWeather(Node& node);
    // The same, and when it snows or rains the backdrop's sky clouds over.
    static int addWeather(Node& node, const std::shared_ptr<Sprite>& backdrop);
    // Lays the cloud deck over the backdrop at the backdrop's own size, as
    // its child, so it stays behind everything the scene draws on top.
    static void coverSky(Sprite& backdrop);
};

} // namespace quorvane
