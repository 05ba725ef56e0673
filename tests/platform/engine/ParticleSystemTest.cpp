// Particle emitters: budgets, duration, removal and the seeded random source.
#include <gtest/gtest.h>

#include "platform/engine/ParticleSystem.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

class ParticleSystemTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
    }

    // Particles alive two frames after a burst from a fresh seed.
    std::size_t survivorsOfABurst(std::uint32_t seed)
    {
        EngineRandom::getSharedInstance().seed(seed);
        auto burst = ParticleSystem::createExplosion(200);
        scene->addChild(burst);
        step(2 * kFrame);
        const std::size_t alive = burst->getParticleCount();
        burst->removeFromParent();
        return alive;
    }

    std::shared_ptr<SceneNode> scene;
};

TEST_F(ParticleSystemTest, ABurstEmitsItsWholeBudgetAtOnceAndRemovesItselfWhenDone)
{
    auto burst = ParticleSystem::createExplosion(50);
    burst->setLife(2.0, 0.0); // no particle dies at birth, so the budget can be counted
    std::weak_ptr<ParticleSystem> watch = burst;
    burst->setPosition(Point{300, 300});
    scene->addChild(burst, 11);
    burst.reset();
    step(kFrame);
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->getParticleCount(), 50u);
    step(0.1);
    EXPECT_FALSE(watch.lock()->isActive());
    step(2.0);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, TheSeededSourceMakesRunsRepeatable)
{
    const std::size_t first = survivorsOfABurst(7);
    EXPECT_EQ(survivorsOfABurst(7), first);
    // Lives drawn below 0 end at once; the burst refills the budget while it lasts.
    EXPECT_GT(first, 50u);
    EXPECT_LT(first, 200u);
}

TEST_F(ParticleSystemTest, EndlessEffectsEmitAtTheirRateWithinTheirBudget)
{
    auto snow = ParticleSystem::createSnow();
    scene->addChild(snow);
    step(2.0);
    EXPECT_NEAR(static_cast<double>(snow->getParticleCount()), 20.0, 1.0);
    EXPECT_TRUE(snow->isActive());

    auto capped = ParticleSystem::create(5);
    capped->setEmissionRate(1000);
    capped->setLife(10);
    scene->addChild(capped);
    step(1.0);
    EXPECT_EQ(capped->getParticleCount(), 5u);
    capped->setTotalParticles(ParticleSystem::kMaxParticles * 10);
    EXPECT_EQ(capped->getTotalParticles(), ParticleSystem::kMaxParticles);
}

} // namespace
} // namespace quorvane
