/*
 * Builds an endless, slow snowfall across the current window and adds it to the parent at z Z, set
 * up like the rain but with fewer, longer-lived particles.
 */
#include "shell/effects/CCSnowFall.h"

#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/ParticleSystem.h"

namespace quorvane {

void CCSnowFall::createIn(Node& parent)
{
    const Size view = Director::getSharedInstance().getWinSize();
    auto snow = ParticleSystem::createSnow();
    snow->setTotalParticles(TotalParticles);
    snow->setTextureFile(Texture);
    snow->setDuration(ParticleSystem::kDurationInfinity);
    snow->setEmissionRate(10.0);
    // Just above the top edge, across the whole width.
    snow->setPosition(Point{view.width / 2.0, view.height + 10.0});
    // A half-width variance around the centre spreads flakes over the full width, e.g. x 0 to 1024
    // on a 1024-wide view.
    snow->setPosVar(Point{view.width / 2.0, 0.0});
    snow->setGravity(Point{0.0, -1.0});
    snow->setAngle(-90.0, 5.0);
    snow->setSpeed(5.0, 1.0);
    snow->setRadialAccel(0.0, 1.0);
    snow->setTangentialAccel(0.0, 1.0);
    // Life 45 plus or minus 15 gives each flake 30 to 60 seconds, while the end colour fades it to
    // transparent.
    snow->setLife(45.0, 15.0);
    snow->setStartSize(5.0, 2.0);
    snow->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
    snow->setStartSpin(0.0);
    snow->setEndSpin(0.0);
    snow->setStartColor(Color{1, 1, 1, 1});
    snow->setEndColor(Color{1, 1, 1, 0});
    snow->setBlendMode(BlendMode::Normal);
    snow->setAutoRemoveOnFinish(false);
    parent.addChild(snow, Z);
}

} // namespace quorvane
