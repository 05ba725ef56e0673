#pragma once
// Endless snow over the whole view, added by Weather to the board and story
// scenes. Runs until its parent removes it.
namespace quorvane {

class Node;

class CCSnowFall {
public:
    static constexpr const char* Texture = "Assets/image/quorvane/particles/snow.webp";
    static constexpr int Z = 11;
    static constexpr int TotalParticles = 700;

    static void createIn(Node& parent);
};

} // namespace quorvane
