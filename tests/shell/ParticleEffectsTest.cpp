// The ready-made particle effects and the weather picker.
#include <gtest/gtest.h>

#include <memory>

#include "data/util/QuorvaneRandom.h"
#include "platform/engine/ParticleSystem.h"
#include "shell/effects/CCExplosion.h"
#include "shell/effects/CCFire.h"
#include "shell/effects/CCRainFall.h"
#include "shell/effects/CCSnowFall.h"
#include "shell/effects/Weather.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

// Fixture whose helper expects a parent to hold exactly one child and hands that child back as a
// particle system. runScene and step come from EngineTest.
class ParticleEffectsTest : public EngineTest {
protected:
    std::shared_ptr<ParticleSystem> onlyEffect(const Node& parent)
    {
        // A wrong count is recorded as a non-fatal failure so the test goes on. The return is null
        // when there are no children or the child is not a ParticleSystem, so callers assert it is
        // non-null before use.
        EXPECT_EQ(parent.getChildren().size(), 1u);
        return parent.getChildren().empty() ? nullptr
                                            : std::dynamic_pointer_cast<ParticleSystem>(parent.getChildren().front());
    }
};

TEST_F(ParticleEffectsTest, StarBurstEmitsItsBudgetAtOnceThenRemovesItself)
{
    auto scene = runScene();
    auto burst = CCExplosion::createIn(*scene, Point{300, 200}, 90, 360, 0, -200, 60);
    ASSERT_EQ(burst->getParent(), scene.get());
    EXPECT_EQ(burst->getZOrder(), CCExplosion::Z);
    EXPECT_DOUBLE_EQ(burst->getScale(), 0.5);

    // Three frames in, at least 11 and at most 60 particles are alive. The upper bound is the
    // budget, since short-lived stars die as others are born.
    step(3 * kFrame);
    // The whole budget goes out in the first frames; about half live no time.
    EXPECT_GT(burst->getParticleCount(), 10u);
    EXPECT_LE(burst->getParticleCount(), 60u);
    // About 0.25 s have now passed in total, well beyond the 0.1 s emission window.
    step(0.2);
    EXPECT_FALSE(burst->isActive()) << "emission ends after 0.1 s";

    // After roughly 5.35 s in all, the burst must have detached itself from the scene, leaving the
    // scene with no children.
    step(5.1);
    EXPECT_EQ(burst->getParent(), nullptr) << "the burst removes itself once its last star is gone";
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(ParticleEffectsTest, WeatherAndFireRunOnWithinTheirBudgets)
{
    // One endless effect per entry. budget must equal the effect's total particles; atLeast is the
    // fewest live particles accepted after a minute.
    struct Case {
        const char* name;
        std::function<void(Node&)> add;
        int budget;
        std::size_t atLeast;
    };
    const Case cases[] = {
        {"snow", [](Node& parent) { CCSnowFall::createIn(parent); }, CCSnowFall::TotalParticles, 300},
        {"rain", [](Node& parent) { CCRainFall::createIn(parent); }, CCRainFall::TotalParticles, 60},
        {"fire",
         [](Node& parent) {
             CCFire::createIn(parent, Point{100, 100}, 4);
         },
         CCFire::TotalParticles, 200},
    };
    // Each case gets a fresh scene, so onlyEffect sees only the effect that case added.
    for (const Case& c : cases) {
        auto scene = runScene();
        c.add(*scene);
        auto effect = onlyEffect(*scene);
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_EQ(effect->getTotalParticles(), c.budget) << c.name;
        // A minute of simulated time. Endless effects must still be parented and active, with a
        // live count between atLeast and the budget.
        step(60.0);
        EXPECT_EQ(effect->getParent(), scene.get()) << c.name << " is endless";
        EXPECT_TRUE(effect->isActive()) << c.name;
        EXPECT_GE(effect->getParticleCount(), c.atLeast) << c.name;
        EXPECT_LE(effect->getParticleCount(), static_cast<std::size_t>(c.budget)) << c.name;
    }
}

TEST_F(ParticleEffectsTest, FireAnswersTheNodeItAddedAtTheGivenDepth)
{
    auto scene = runScene();
    auto fire = CCFire::createIn(*scene, Point{50, 60}, 7);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getParent(), scene.get());
    EXPECT_EQ(fire->getZOrder(), 7);
    EXPECT_EQ(fire->getBlendMode(), BlendMode::Additive);
}

TEST_F(ParticleEffectsTest, WeatherIsSnowRainOrNothingAThirdOfTheTimeEach)
{
    // A fixed seed makes the 600 draws repeat exactly from run to run.
    QuorvaneRandom::getSharedInstance().seed(7);
    int snow = 0;
    int rain = 0;
    int clear = 0;
    constexpr int kDraws = 600;
    for (int i = 0; i < kDraws; ++i) {
        auto node = Node::create();
        Weather::addWeather(*node);
        if (node->getChildren().empty()) {
            ++clear;
            continue;
        }
        ASSERT_EQ(node->getChildren().size(), 1u);
        auto effect = std::dynamic_pointer_cast<ParticleSystem>(node->getChildren().front());
        ASSERT_NE(effect, nullptr);
        (effect->getTotalParticles() == CCSnowFall::TotalParticles ? snow : rain) += 1;
    }
    for (int count : {snow, rain, clear}) {
        // Each outcome must land between 141 and 259 draws, that is 200 ± 60 with strict bounds.
        EXPECT_GT(count, kDraws / 3 - 60);
        EXPECT_LT(count, kDraws / 3 + 60);
    }
}

} // namespace
} // namespace quorvane
