/*
 * Builds an endless rain particle system across the current window and adds it to the parent at z
 * Z; no handle to it is kept.
 */
#include "shell/effects/CCRainFall.h"

#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/ParticleSystem.h"

namespace quorvane {

void CCRainFall::createIn(Node& parent)
{
    const Size view = Director::getSharedInstance().getWinSize();
    auto rain = ParticleSystem::createRain();
    rain->setTotalParticles(TotalParticles);
    rain->setTextureFile(Texture);
    rain->setDuration(ParticleSystem::kDurationInfinity);
    rain->setEmissionRate(20.0);
    // The emitter sits on the top edge at mid-width with a horizontal variance of half the width,
    // so on a 1024-wide view drops start anywhere from x 0 to 1024.
    rain->setPosition(Point{view.width / 2.0, view.height});
    rain->setPosVar(Point{view.width / 2.0, 0.0});
    // Slanted by the wind.
    rain->setGravity(Point{10.0, -10.0});
    rain->setAngle(-90.0, 5.0);
    rain->setSpeed(130.0, 30.0);
    rain->setRadialAccel(0.0, 1.0);
    rain->setTangentialAccel(0.0, 1.0);
    // Zero life variance: every drop lives 4.5 seconds.
    rain->setLife(4.5, 0.0);
    rain->setStartSize(4.0, 2.0);
    rain->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
    rain->setStartSpin(0.0);
    rain->setEndSpin(0.0);
    rain->setStartColor(Color{0.7, 0.8, 1, 1});
    rain->setEndColor(Color{0.7, 0.8, 1, 0.5});
    rain->setBlendMode(BlendMode::Normal);
    rain->setAutoRemoveOnFinish(false);
    parent.addChild(rain, Z);
}

} // namespace quorvane
