/*
 * Implements the emitter. The presets set up a fresh system through its setters. Once onEnter has
 * scheduled update, each frame turns elapsed time into new particles at the emission rate, up to
 * the budget. It then ages and moves each living particle, removes dead ones by swapping, and
 * marks the frame for redrawing while particles show. Draw rebuilds four vertices and six indices
 * per particle in member buffers and sends them to the renderer in one call. resetSystem and
 * stopSystem switch emission on and off; auto-removal needs emission stopped and every particle
 * gone.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Director.h"
#include "platform/engine/EngineRandom.h"
#include "platform/engine/RedrawFlag.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/TextureCache.h"

namespace quorvane {

namespace {
double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The game's effects, as the screens show them.
constexpr double kExplosionDuration = 0.1;
constexpr double kExplosionRate = 200000.0;
constexpr int kSnowBudget = 700;
constexpr int kRainBudget = 1000;
constexpr int kFireBudget = 250;
} // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::create(int totalParticles)
{
    auto system = std::make_shared<ParticleSystem>();
    system->setTotalParticles(totalParticles);
    return system;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createExplosion(int totalParticles)
{
    auto system = create(totalParticles);
    system->setDuration(kExplosionDuration);
    system->setEmissionRate(kExplosionRate);
    system->setAngle(90.0, 360.0);
    system->setSpeed(500.0, 100.0);
    system->setLife(0.0, 5.0);
    system->setStartSize(40.0, 10.0);
    system->setEndSize(15.0, 5.0);
    system->setStartSpin(20.0, 10.0);
    system->setEndSpin(10.0, 5.0);
    // Components above 1 are allowed here: drawColor clamps each drawn colour, so 255, 239 and 229
    // all reach the particle as 1.
    system->setStartColor(Color{255, 239, 123, 1}, Color{229, 161, 16, 0.5});
    system->setEndColor(Color{229, 161, 16, 0}, Color{0.5, 0.5, 0.5, 0});
    system->setAutoRemoveOnFinish(true);
    return system;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createSnow()
{
    // The window size is read once, so a later resize does not move or widen the snow.
    const Size view = Director::getSharedInstance().getWinSize();
    auto system = create(kSnowBudget);
    system->setEmissionRate(10.0);
    // posVar of half the width spreads emission across the whole view; for an 800-point view, x =
    // 400 + 400 × (−1..1), which covers 0..800.
    system->setPosition(Point{view.width / 2.0, view.height + 10.0});
    system->setPosVar(Point{view.width / 2.0, 0.0});
    system->setGravity(Point{0.0, -1.0});
    system->setAngle(-90.0, 5.0);
    system->setSpeed(5.0, 1.0);
    system->setRadialAccel(0.0, 1.0);
    system->setTangentialAccel(0.0, 1.0);
    system->setLife(45.0, 15.0);
    system->setStartSize(5.0, 2.0);
    system->setStartColor(Color{1, 1, 1, 1});
    system->setEndColor(Color{1, 1, 1, 0});
    return system;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createRain()
{
    const Size view = Director::getSharedInstance().getWinSize();
    auto system = create(kRainBudget);
    system->setEmissionRate(20.0);
    system->setPosition(Point{view.width / 2.0, view.height});
    system->setPosVar(Point{view.width / 2.0, 0.0});
    system->setGravity(Point{10.0, -10.0});
    system->setAngle(-90.0, 5.0);
    system->setSpeed(130.0, 30.0);
    system->setRadialAccel(0.0, 1.0);
    system->setTangentialAccel(0.0, 1.0);
    system->setLife(4.5, 0.0);
    system->setStartSize(4.0, 2.0);
    system->setStartColor(Color{0.7, 0.8, 1, 1});
    system->setEndColor(Color{0.7, 0.8, 1, 0.5});
    return system;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createFire()
{
    // No position is set here, so the caller places the flame. Its duration stays infinite, so
    // auto-removal only happens after stopSystem.
    auto system = create(kFireBudget);
    system->setEmissionRate(80.0);
    system->setPosVar(Point{20.0, 20.0});
    system->setAngle(90.0, 10.0);
    system->setSpeed(60.0, 20.0);
    system->setLife(3.0, 0.25);
    system->setStartSize(54.0, 10.0);
    system->setEndSize(0.0, 0.0);
    system->setStartColor(Color{0.76, 0.25, 0.12, 1});
    system->setEndColor(Color{0, 0, 0, 1});
    system->setBlendMode(BlendMode::Additive);
    system->setAutoRemoveOnFinish(true);
    return system;
}

ParticleSystem::ParticleSystem() = default;

void ParticleSystem::setTotalParticles(int count)
{
    // A negative count becomes 0. Shrinking the budget drops the particles at the end of the
    // vector at once.
    totalParticles = std::clamp(count, 0, kMaxParticles);
    if (particles.size() > static_cast<std::size_t>(totalParticles)) {
        particles.resize(static_cast<std::size_t>(totalParticles));
    }
}

void ParticleSystem::setAngle(double degrees, double variance)
{
    angle = {degrees, variance};
}

void ParticleSystem::setSpeed(double pointsPerSecond, double variance)
{
    speed = {pointsPerSecond, variance};
}

void ParticleSystem::setRadialAccel(double value, double variance)
{
    radialAccel = {value, variance};
}

void ParticleSystem::setTangentialAccel(double value, double variance)
{
    tangentialAccel = {value, variance};
}

void ParticleSystem::setLife(double seconds, double variance)
{
    life = {seconds, variance};
}

void ParticleSystem::setStartSize(double points, double variance)
{
    startSize = {points, variance};
}

void ParticleSystem::setEndSize(double points, double variance)
{
    endSize = {points, variance};
}

void ParticleSystem::setStartSpin(double degrees, double variance)
{
    startSpin = {degrees, variance};
}

void ParticleSystem::setEndSpin(double degrees, double variance)
{
    endSpin = {degrees, variance};
}

void ParticleSystem::setStartColor(const Color& color, const Color& variance)
{
    startColor = color;
    startColorVar = variance;
}

void ParticleSystem::setEndColor(const Color& color, const Color& variance)
{
    endColor = color;
    endColorVar = variance;
}

void ParticleSystem::setTexture(std::shared_ptr<Texture2D> value)
{
    texture = std::move(value);
    RedrawFlag::mark();
}

void ParticleSystem::setTextureFile(const std::string& path)
{
    setTexture(TextureCache::getSharedInstance().addImage(path));
}

void ParticleSystem::setBlendMode(BlendMode mode)
{
    blendMode = mode;
    RedrawFlag::mark();
}

// Marks a redraw only on a real change.
void ParticleSystem::setRoundTexture(bool value)
{
    if (roundTexture != value) {
        roundTexture = value;
        RedrawFlag::mark();
    }
}

// Drops all living particles and restarts the duration clock. A redraw is marked only if there was
// something to erase.
void ParticleSystem::resetSystem()
{
    active = true;
    elapsed = 0.0;
    emitCounter = 0.0;
    if (!particles.empty()) {
        particles.clear();
        RedrawFlag::mark();
    }
}

void ParticleSystem::stopSystem()
{
    active = false;
    elapsed = duration;
    emitCounter = 0.0;
}

// Without this scheduling nothing emits or moves. update unschedules itself when the system
// removes itself.
void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

// Every draw comes from the one shared, seeded generator, so changing how many or in what order
// values are sampled changes every later particle.
double ParticleSystem::sample(const Ranged& ranged)
{
    return EngineRandom::getSharedInstance().vary(ranged.value, ranged.variance);
}

Color ParticleSystem::drawColor(const Color& value, const Color& variance)
{
    EngineRandom& random = EngineRandom::getSharedInstance();
    const double r = random.vary(value.r, variance.r);
    const double g = random.vary(value.g, variance.g);
    const double b = random.vary(value.b, variance.b);
    const double a = random.vary(value.a, variance.a);
    return Color{r, g, b, a}.clamped();
}

void ParticleSystem::emitParticle()
{
    EngineRandom& random = EngineRandom::getSharedInstance();
    Particle p;
    // A life of 0 is kept, but such a particle dies in the same update that emitted it, because
    // aging subtracts dt right after emission.
    p.timeToLive = std::max(0.0, sample(life));
    p.position = Point{sourcePosition.x + posVar.x * random.minusOneToOne(),
                       sourcePosition.y + posVar.y * random.minusOneToOne()};
    p.color = drawColor(startColor, startColorVar);
    const Color end = drawColor(endColor, endColorVar);
    const double ttl = p.timeToLive;
    // The per-second deltas bring the colour to the drawn end colour exactly when the life runs
    // out. A zero life skips the division.
    if (ttl > 0.0) {
        p.deltaColor = Color{(end.r - p.color.r) / ttl, (end.g - p.color.g) / ttl, (end.b - p.color.b) / ttl,
                             (end.a - p.color.a) / ttl};
    } else {
        p.deltaColor = Color{0, 0, 0, 0};
    }
    p.size = std::max(0.0, sample(startSize));
    // With the end size left at kStartSizeEqualToEndSize, deltaSize stays 0 and no end size is
    // sampled, which also shifts the random sequence.
    if (endSize.value != kStartSizeEqualToEndSize && ttl > 0.0) {
        p.deltaSize = (std::max(0.0, sample(endSize)) - p.size) / ttl;
    }
    p.rotation = sample(startSpin);
    if (ttl > 0.0) {
        p.deltaRotation = (sample(endSpin) - p.rotation) / ttl;
    }
    // Degrees with 90 pointing up: cos 90° = 0 and sin 90° = 1 give direction (0, speed).
    const double a = radians(sample(angle));
    p.direction = Point{std::cos(a), std::sin(a)} * sample(speed);
    p.radialAccel = sample(radialAccel);
    p.tangentialAccel = sample(tangentialAccel);
    particles.push_back(p);
}

void ParticleSystem::update(double dt)
{
    if (active && emissionRate > 0.0) {
        // rate is seconds per particle: at 80 per second it is 0.0125, so a frame of 0.0167 s
        // emits one and carries 0.0042 s forward.
        const double rate = 1.0 / emissionRate;
        // Time only accumulates while there is room, so a full system builds no further backlog.
        // Any remainder left when the budget filled is still spent as soon as particles die.
        if (particles.size() < static_cast<std::size_t>(totalParticles)) {
            emitCounter += dt;
        }
        // The comparison is strict, so time exactly equal to one interval waits for the next
        // frame.
        while (particles.size() < static_cast<std::size_t>(totalParticles) && emitCounter > rate) {
            emitParticle();
            emitCounter -= rate;
        }
        elapsed += dt;
        // The duration is only checked while emitting. After stopSystem, elapsed no longer grows.
        if (duration != kDurationInfinity && duration < elapsed) {
            stopSystem();
        }
    }

    // Dead particles are replaced by the last one and i is not advanced, so the moved particle is
    // aged in the same pass. Order in the vector is not kept, and drawing order changes with it.
    for (std::size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0) {
            p = particles.back();
            particles.pop_back();
            continue;
        }
        // Radial and tangential pulls are relative to the node's origin, because positions live in
        // the node's space.
        const Point radial = p.position.normalized();
        // The radial direction turned a quarter counter-clockwise, scaled by the particle's
        // tangential acceleration.
        const Point tangential = Point{-radial.y, radial.x} * p.tangentialAccel;
        p.direction += (radial * p.radialAccel + tangential + gravity) * dt;
        p.position += p.direction * dt;
        p.color = Color{p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                        p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        // Size is kept from going negative. Colour is not limited here; draw clamps it.
        p.size = std::max(0.0, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Faded or shrunk to nothing, particles still living change no pixel;
    // one more frame clears the last ones seen.
    constexpr double kInvisibleAlpha = 1.0 / 512.0;
    const bool seenNow = std::any_of(particles.begin(), particles.end(), [](const Particle& particle) {
        return particle.color.a > kInvisibleAlpha && particle.size > 0.0;
    });
    // seenBefore gives one extra redraw after the last visible frame, so the final particles are
    // erased.
    if (seenNow || seenBefore) {
        RedrawFlag::mark();
    }
    seenBefore = seenNow;
    // Needs emission stopped, by the duration or stopSystem, and every particle dead. The update
    // is unscheduled before the node leaves its parent.
    if (!active && particles.empty() && autoRemoveOnFinish) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
                          const Color& displayedColor)
{
    // Nothing is drawn, and the buffers keep their last contents.
    if (particles.empty()) {
        return;
    }
    // The member buffers are cleared but keep their capacity, so steady frames do not reallocate.
    vertices.clear();
    indices.clear();
    vertices.reserve(particles.size() * 4);
    indices.reserve(particles.size() * 6);
    // Round particles that would be turned (by the system or their spin) are
    // drawn about their turned place with the system's scale but upright,
    // keeping the target's mirroring (its y axis points down). Only where
    // the system is not skewed or stretched unevenly, so the picture keeps
    // its shape; particles that are not turned are drawn as always.
    const double columnX = std::hypot(nodeToTarget.a, nodeToTarget.b);
    // columnX and columnY are the lengths of the transformed x and y axes. Equal lengths and
    // perpendicular axes (zero dot product, tested with relative tolerance) mean a rotation plus a
    // uniform scale. For 30° at scale 2, both lengths are 2 and the dot product is 0.
    const double columnY = std::hypot(nodeToTarget.c, nodeToTarget.d);
    const double determinant = nodeToTarget.a * nodeToTarget.d - nodeToTarget.b * nodeToTarget.c;
    const bool turned = nodeToTarget.b != 0.0 || nodeToTarget.c != 0.0;
    const bool keepsShape = roundTexture && columnX > 0.0 && std::abs(columnX - columnY) <= 1e-9 * columnX
        && std::abs(nodeToTarget.a * nodeToTarget.c + nodeToTarget.b * nodeToTarget.d) <= 1e-9 * columnX * columnX;
    // A negative determinant means the transform mirrors, so the upright quad flips y to match.
    const AffineTransform uprightScale = AffineTransform::scaling(columnX, determinant < 0.0 ? -columnX : columnX);
    for (const Particle& p : particles) {
        const bool upright = keepsShape && (turned || p.rotation != 0.0);
        const double half = p.size / 2.0;
        // Rotation is clockwise degrees, hence the negated angle. For turn 0, cs = half and sn =
        // 0, which gives corners (−h,−h), (h,−h), (−h,h), (h,h).
        const double turn = upright ? 0.0 : -radians(p.rotation);
        const double cs = std::cos(turn) * half;
        const double sn = std::sin(turn) * half;
        // The colour is limited to 0..1 and tinted by the displayed colour. Alpha is the
        // particle's clamped alpha times the displayed opacity.
        const Color c =
            (p.color.clamped() * displayedColor).withAlpha(std::clamp(p.color.a, 0.0, 1.0) * displayedOpacity);
        const Point corners[4] = {{-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {-cs - sn, -sn + cs}, {cs - sn, sn + cs}};
        // v is 1 at the bottom corners, so the texture's top row lands at the quad's top.
        const double uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        const int base = static_cast<int>(vertices.size());
        // Upright quads transform only the centre and scale the corners without turning, so they
        // stay axis-aligned in the target.
        const Point centre = upright ? nodeToTarget.apply(p.position) : Point{};
        for (int k = 0; k < 4; ++k) {
            const Point at =
                upright ? centre + uprightScale.apply(corners[k]) : nodeToTarget.apply(p.position + corners[k]);
            vertices.push_back(RenderVertex{static_cast<float>(at.x), static_cast<float>(at.y),
                                            static_cast<float>(uv[k][0]), static_cast<float>(uv[k][1]), c});
        }
        // Two triangles per quad share the edge between corners 1 and 2.
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    // One call for all particles. texture may be null when none was set.
    renderer.drawTriangles(texture.get(), vertices, indices, blendMode);
}

} // namespace quorvane
