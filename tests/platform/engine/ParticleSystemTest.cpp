// Particle emitters: budgets, duration, removal, the seeded random source
// and how round particles of a turned system are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RenderBackend.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

// Keeps the vertices of the last triangles drawn.
class VertexBackend : public RenderBackend {
public:
    // Only drawTriangles records anything. The other calls return fixed values, so the director
    // can run a frame without a window, and offscreen rendering reports that it is unavailable.
    Size getOutputSize() const override { return {1024, 768}; }
    void beginFrame(const Color&) override {}
    void endFrame() override {}
    void drawTriangles(const Texture2D*, const std::vector<RenderVertex>& drawn, const std::vector<int>&,
                       BlendMode) override
    {
        // This replaces the previous batch rather than appending to it, so after a drawScene only
        // the last batch drawn remains. In the round-texture test that batch is the single fire
        // system's particles.
        vertices = drawn;
    }
    void drawTextureRect(const Texture2D&, const Rect&, const Rect&, double, bool, bool, const Color&,
                         BlendMode) override
    {}
    void setClipRect(const std::optional<Rect>&) override {}
    bool beginOffscreen(int, int, const Color&) override { return false; }
    std::optional<Image> endOffscreen() override { return std::nullopt; }
    std::optional<Image> captureFrame() override { return std::nullopt; }
    bool pollEvents(Director&) override { return true; }
    void setTextInputActive(bool) override {}

    // Four corners per particle, in the order the system emits them. The round-texture test reads
    // them in groups of four.
    std::vector<RenderVertex> vertices;
};

class ParticleSystemTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Each test builds on a fresh running scene, so the children counted after a burst removes
        // itself are only the ones the test added.
        scene = runScene();
    }

    // Particles alive two frames after a burst from a fresh seed.
    std::size_t survivorsOfABurst(std::uint32_t seed)
    {
        // Seeding right before creation makes every random draw of this burst, and so the survivor
        // count, depend only on the seed.
        EngineRandom::getSharedInstance().seed(seed);
        auto burst = ParticleSystem::createExplosion(200);
        scene->addChild(burst);
        step(2 * kFrame);
        const std::size_t alive = burst->getParticleCount();
        // Detached so that the next call starts from the same empty scene and its count can be
        // compared with this one.
        burst->removeFromParent();
        return alive;
    }

    std::shared_ptr<SceneNode> scene;
};

TEST_F(ParticleSystemTest, ABurstEmitsItsWholeBudgetAtOnceAndRemovesItselfWhenDone)
{
    auto burst = ParticleSystem::createExplosion(50);
    burst->setLife(2.0, 0.0); // no particle dies at birth, so the budget can be counted
    // A weak handle, so the test can see the system disappear once the scene lets go of it.
    std::weak_ptr<ParticleSystem> watch = burst;
    burst->setPosition(Point{300, 300});
    scene->addChild(burst, 11);
    // From here the scene holds the only owning reference, so the system's own removal is what
    // expires watch.
    burst.reset();
    step(kFrame);
    ASSERT_FALSE(watch.expired());
    // All 50 particles appear in the first frame: a burst emits its whole budget at once rather
    // than at a rate.
    EXPECT_EQ(watch.lock()->getParticleCount(), 50u);
    step(0.1);
    // A tenth of a second later the emitter has stopped, although its two-second particles are
    // still alive.
    EXPECT_FALSE(watch.lock()->isActive());
    step(2.0);
    // After two more seconds every particle has outlived its two-second life, and the finished
    // system has detached itself from the scene.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, TheSeededSourceMakesRunsRepeatable)
{
    const std::size_t first = survivorsOfABurst(7);
    // The same seed gives the same count, because the burst draws only from the shared seeded
    // source.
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
    // After two seconds there are about twenty flakes, within one either way to allow for frame
    // stepping.
    EXPECT_NEAR(static_cast<double>(snow->getParticleCount()), 20.0, 1.0);
    EXPECT_TRUE(snow->isActive());

    auto capped = ParticleSystem::create(5);
    capped->setEmissionRate(1000);
    capped->setLife(10);
    scene->addChild(capped);
    step(1.0);
    // A thousand a second for one second would make a thousand particles; the budget of 5 caps the
    // live count.
    EXPECT_EQ(capped->getParticleCount(), 5u);
    capped->setTotalParticles(ParticleSystem::kMaxParticles * 10);
    // A budget above kMaxParticles is clamped to kMaxParticles rather than kept.
    EXPECT_EQ(capped->getTotalParticles(), ParticleSystem::kMaxParticles);
}

TEST_F(ParticleSystemTest, RoundParticlesOfATurnedSystemAreDrawnUprightInTheirTurnedPlaces)
{
    // Each particle is four corners; upright means two x and two y values
    // among them. Round or not, a particle's centre and area stay.
    auto backend = std::make_shared<VertexBackend>();
    // Routes drawing to the recorder, so each drawScene leaves the fire's corners in
    // backend->vertices.
    director().setBackend(backend);
    struct Case {
        const char* name;
        double turn;
        double skewX;
        double spin;
        bool round;
        bool upright;
    };
    const Case cases[] = {
        {"turned, round", 35, 0, 0, true, true},
        {"turned and spinning, round", 35, 0, 40, true, true},
        {"spinning, round", 0, 0, 40, true, true},
        {"spinning, not round", 0, 0, 40, false, false},
        {"turned, not round", 35, 0, 0, false, false},
        {"skewed, round: its flames would change shape", 0, 20, 0, true, false},
        {"upright, not round", 0, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Re-seeded for every case so each fire has the same particles. The plain and round
        // drawings of one case share a step and differ only in the flag.
        EngineRandom::getSharedInstance().seed(5);
        auto fire = ParticleSystem::createFire();
        fire->setTotalParticles(40);
        fire->setStartSpin(c.spin);
        fire->setPosition(Point{400, 300});
        fire->setRotation(c.turn);
        fire->setSkewX(c.skewX);
        fire->setScale(0.5);
        scene->addChild(fire);
        step(0.5);
        const auto drawnAs = [&](bool round) {
            fire->setRoundTexture(round);
            director().drawScene();
            return backend->vertices;
        };
        // The plain drawing is the reference: rounding may straighten a particle, but it must keep
        // the particle's centre and side length.
        const std::vector<RenderVertex> plain = drawnAs(false);
        const std::vector<RenderVertex> drawn = drawnAs(c.round);
        ASSERT_EQ(drawn.size(), plain.size());
        ASSERT_FALSE(drawn.empty());
        // Four vertices per particle; first indexes corner 0 of the current particle.
        for (std::size_t first = 0; first < drawn.size(); first += 4) {
            const auto corner = [&](const std::vector<RenderVertex>& v, int k) { return v[first + k]; };
            bool upright = true;
            double centreX = 0;
            double centreY = 0;
            double plainX = 0;
            double plainY = 0;
            for (int k = 0; k < 4; ++k) {
                // The check treats corners 0 and 3 as diagonal. Upright holds when every corner
                // shares its x with one of them and its y with one of them, as the corners of an
                // axis-aligned rectangle do.
                upright = upright
                    && (corner(drawn, k).x == corner(drawn, 0).x || corner(drawn, k).x == corner(drawn, 3).x)
                    && (corner(drawn, k).y == corner(drawn, 0).y || corner(drawn, k).y == corner(drawn, 3).y);
                centreX += corner(drawn, k).x / 4;
                centreY += corner(drawn, k).y / 4;
                plainX += corner(plain, k).x / 4;
                plainY += corner(plain, k).y / 4;
            }
            // The length of the edge from corner 0 to corner 1. Equal lengths in both drawings
            // mean the particle kept its size.
            const auto side = [&](const std::vector<RenderVertex>& v) {
                return std::hypot(corner(v, 1).x - corner(v, 0).x, corner(v, 1).y - corner(v, 0).y);
            };
            EXPECT_EQ(upright, c.upright) << "particle " << first / 4;
            EXPECT_NEAR(centreX, plainX, 1e-3);
            EXPECT_NEAR(centreY, plainY, 1e-3);
            EXPECT_NEAR(side(drawn), side(plain), 1e-3);
        }
        // Removed so that the next case's drawing holds only its own fire.
        fire->removeFromParent();
    }
}

} // namespace
} // namespace quorvane
