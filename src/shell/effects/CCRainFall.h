#pragma once
// Endless rain over the whole view, added by Weather to the board and story
// scenes. Runs until its parent removes it.
namespace quorvane {

class Node;

class CCRainFall {
public:
    static constexpr const char* Texture = "Assets/image/quorvane/particles/rain.webp";
    static constexpr int Z = 11;
    static constexpr int TotalParticles = 1000;

    static void createIn(Node& parent);
};

} // namespace quorvane
