#pragma once
// A particle emitter in gravity mode: each particle gets a life, speed and
// direction, size, spin and colour drawn around set values with variances
// (from the seeded EngineRandom), and is pulled by gravity and by radial and
// tangential acceleration. Emits at a rate up to a particle budget, for a
// duration (kDurationInfinity: endless); can remove itself when finished.
// Presets for the game's effects: explosion, snow, rain and fire.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/BlendMode.h"
#include "platform/engine/Node.h"
#include "platform/engine/RenderVertex.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

class ParticleSystem : public Node {
public:
    static constexpr double kDurationInfinity = -1.0;
    // An end size that keeps each particle at its start size.
    static constexpr double kStartSizeEqualToEndSize = -1.0;
    // Budgets above this are refused (they come from callers and data).
    static constexpr int kMaxParticles = 100000;

    static std::shared_ptr<ParticleSystem> create(int totalParticles);
    // A one-shot burst of the whole budget in 0.1 s.
    static std::shared_ptr<ParticleSystem> createExplosion(int totalParticles);
    // Endless snow or rain falling over the whole view.
    static std::shared_ptr<ParticleSystem> createSnow();
    static std::shared_ptr<ParticleSystem> createRain();
    // An endless flame, additive.
    static std::shared_ptr<ParticleSystem> createFire();
    ParticleSystem();

    // --- emission ---
    int getTotalParticles() const { return totalParticles; }
    void setTotalParticles(int count);
    double getDuration() const { return duration; }
    void setDuration(double seconds) { duration = seconds; }
    double getEmissionRate() const { return emissionRate; }
    void setEmissionRate(double perSecond) { emissionRate = perSecond < 0.0 ? 0.0 : perSecond; }
    // Offset of emission from the node's origin, and its variance.
    Point getSourcePosition() const { return sourcePosition; }
    void setSourcePosition(const Point& value) { sourcePosition = value; }
    Point getPosVar() const { return posVar; }
    void setPosVar(const Point& value) { posVar = value; }

    // --- motion (degrees with 90 pointing up; points and seconds) ---
    Point getGravity() const { return gravity; }
    void setGravity(const Point& value) { gravity = value; }
    void setAngle(double degrees, double variance = 0.0);
    void setSpeed(double pointsPerSecond, double variance = 0.0);
    void setRadialAccel(double value, double variance = 0.0);
    void setTangentialAccel(double value, double variance = 0.0);
    void setLife(double seconds, double variance = 0.0);
    double getLife() const { return life.value; }
    double getLifeVar() const { return life.variance; }

    // --- looks ---
    void setStartSize(double points, double variance = 0.0);
    void setEndSize(double points, double variance = 0.0);
    void setStartSpin(double degrees, double variance = 0.0);
    void setEndSpin(double degrees, double variance = 0.0);
    // Components may lie outside 0..1; each particle's colour is limited to 0..1.
    void setStartColor(const Color& color, const Color& variance = Color::clear());
    void setEndColor(const Color& color, const Color& variance = Color::clear());
    const std::shared_ptr<Texture2D>& getTexture() const { return texture; }
    void setTexture(std::shared_ptr<Texture2D> value);
    // Through the texture cache; a missing file leaves plain coloured squares.
    void setTextureFile(const std::string& path);
    BlendMode getBlendMode() const { return blendMode; }
    void setBlendMode(BlendMode mode);
    // A round picture (a glow, a flake) looks the same turned: its particles
    // are drawn upright however the system and they are turned, as upright
    // rectangles, which a software renderer blits instead of filling
    // triangles. Their places still turn with the system.
    bool isRoundTexture() const { return roundTexture; }
    void setRoundTexture(bool value);
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool value) { autoRemoveOnFinish = value; }

    // --- state ---
    // Starts emitting again from nothing.
    void resetSystem();
    // Stops emitting; living particles run out.
    void stopSystem();
    bool isActive() const { return active; }
    std::size_t getParticleCount() const { return particles.size(); }

    void onEnter() override;
    void update(double dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
              const Color& displayedColor) override;

private:
    struct Particle {
        Point position;
        Point direction;
        Color color;
        Color deltaColor;
        double size = 0.0;
        double deltaSize = 0.0;
        double rotation = 0.0;
        double deltaRotation = 0.0;
        double timeToLive = 0.0;
        double radialAccel = 0.0;
        double tangentialAccel = 0.0;
    };
    struct Ranged {
        double value = 0.0;
        double variance = 0.0;
    };

    void emitParticle();
    static double sample(const Ranged& ranged);
    static Color drawColor(const Color& value, const Color& variance);

    int totalParticles = 0;
    double duration = kDurationInfinity;
    double emissionRate = 0.0;
    Point sourcePosition;
    Point posVar;
    Point gravity;
    Ranged angle;
    Ranged speed;
    Ranged radialAccel;
    Ranged tangentialAccel;
    Ranged life;
    Ranged startSize;
    Ranged endSize{kStartSizeEqualToEndSize, 0.0};
    Ranged startSpin;
    Ranged endSpin;
    Color startColor = Color::white();
    Color startColorVar = Color::clear();
    Color endColor = Color::white();
    Color endColorVar = Color::clear();
    std::shared_ptr<Texture2D> texture;
    BlendMode blendMode = BlendMode::Normal;
    bool roundTexture = false;
    bool autoRemoveOnFinish = false;

    std::vector<Particle> particles;
    // Whether the last frame showed any particle.
    bool seenBefore = false;
    bool active = true;
    double elapsed = 0.0;
    double emitCounter = 0.0;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
};

} // namespace quorvane
