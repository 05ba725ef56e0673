#include "shell/effects/CCFire.h"

#include "platform/engine/Node.h"
#include "platform/engine/ParticleSystem.h"

namespace quorvane {

std::shared_ptr<ParticleSystem> CCFire::createIn(Node& parent, const Point& position, int z)
{
    auto fire = ParticleSystem::createFire();
    fire->setTotalParticles(TotalParticles);
    fire->setTextureFile(Texture);
    fire->setDuration(ParticleSystem::kDurationInfinity);
    fire->setEmissionRate(80.0);
    fire->setPosition(position);
    fire->setPosVar(Point{20.0, 20.0});
    fire->setGravity(Point{0.0, 0.0});
    fire->setAngle(90.0, 10.0);
    fire->setSpeed(60.0, 20.0);
    fire->setRadialAccel(0.0, 0.0);
    fire->setTangentialAccel(0.0, 0.0);
    fire->setLife(3.0, 0.25);
    fire->setStartSize(54.0, 10.0);
    fire->setEndSize(0.0, 0.0);
    fire->setStartSpin(0.0, 0.0);
    fire->setEndSpin(0.0, 0.0);
    fire->setStartColor(Color{0.76, 0.25, 0.12, 1});
    fire->setEndColor(Color{0, 0, 0, 1});
    fire->setBlendMode(BlendMode::Additive);
    // The flame is a round glow: a fire turned with its diamond keeps its
    // flames upright, which the software renderer blits.
    fire->setRoundTexture(true);
    // Endless, so it never finishes and stays until its parent removes it.
    fire->setAutoRemoveOnFinish(true);
    parent.addChild(fire, z);
    return fire;
}

} // namespace quorvane
