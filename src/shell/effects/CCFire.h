#pragma once
// An endless flame at a point, drawn additively: the burning diamond puts
// one behind itself and scales and turns it afterwards.
#include <memory>

#include "platform/engine/Point.h"

namespace quorvane {

class Node;
class ParticleSystem;

class CCFire {
public:
    static constexpr const char* Texture = "Assets/image/quorvane/particles/fire.webp";
    static constexpr int TotalParticles = 250;

    // The flame, already added to the parent at z.
    static std::shared_ptr<ParticleSystem> createIn(Node& parent, const Point& position, int z);
};

} // namespace quorvane
