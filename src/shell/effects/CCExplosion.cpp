#include "shell/effects/CCExplosion.h"

#include "platform/engine/Node.h"
#include "platform/engine/ParticleSystem.h"

namespace quorvane {

std::shared_ptr<ParticleSystem> CCExplosion::createIn(Node& parent, const Point& position, double angle,
                                                      double angleVar, double xGravity, double yGravity,
                                                      int totalParticles)
{
    auto burst = ParticleSystem::createExplosion(totalParticles);
    burst->setScale(Scale);
    // Restarted before the settings, so the burst starts from nothing with them.
    burst->resetSystem();
    burst->setTextureFile(Texture);
    burst->setDuration(Duration);
    burst->setEmissionRate(EmissionRate);
    burst->setPosition(position);
    burst->setPosVar(Point{0.0, 0.0});
    burst->setGravity(Point{xGravity, yGravity});
    burst->setAngle(angle, angleVar);
    burst->setSpeed(500.0, 100.0);
    burst->setRadialAccel(0.0, 0.0);
    burst->setTangentialAccel(0.0, 0.0);
    // Below zero counts as zero: about half the stars never show.
    burst->setLife(0.0, 5.0);
    burst->setStartSize(40.0, 10.0);
    burst->setEndSize(15.0, 5.0);
    burst->setStartSpin(20.0, 10.0);
    burst->setEndSpin(10.0, 5.0);
    // Components above 1 are limited per particle, so the stars keep their
    // texture's colours and only the opacity varies.
    burst->setStartColor(Color{255, 239, 123, 1}, Color{229, 161, 16, 0.5});
    burst->setEndColor(Color{229, 161, 16, 0}, Color{0.5, 0.5, 0.5, 0});
    burst->setBlendMode(BlendMode::Normal);
    burst->setAutoRemoveOnFinish(true);
    parent.addChild(burst, Z);
    return burst;
}

} // namespace quorvane
