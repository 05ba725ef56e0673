#pragma once
// A one-shot burst of stars: result screens when stars are awarded, the
// world menu when a world unlocks. It emits its whole budget at once, fades
// out and removes itself from its parent.
#include <memory>

#include "platform/engine/Point.h"

namespace quorvane {

class Node;
class ParticleSystem;

class CCExplosion {
public:
    static constexpr const char* Texture = "Assets/image/quorvane/stars/center.webp";
    static constexpr int Z = 11;
    static constexpr double Scale = 0.5;
    static constexpr double Duration = 0.1;
    static constexpr double EmissionRate = 200000.0;

    // Adds the burst to the parent at z 11 and answers it.
    static std::shared_ptr<ParticleSystem> createIn(Node& parent, const Point& position, double angle, double angleVar,
                                                    double xGravity, double yGravity, int totalParticles);
};

} // namespace quorvane
