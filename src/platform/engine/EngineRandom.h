#pragma once
// The engine's random numbers (particle variances, shakes): one shared
// source that tests seed, and that the game can point at its own shared
// random source so one seed drives everything. Never rand().
#include <cstdint>
#include <functional>
#include <random>

namespace quorvane {

class EngineRandom {
public:
    // Answers 32 random bits.
    using Source = std::function<std::uint32_t()>;

    static EngineRandom& getSharedInstance();

    // Restarts the built-in generator from `value` (and drops a replaced source).
    void seed(std::uint32_t value);
    // Draws from another source from now on (nullptr: the built-in one).
    void setSource(Source source);

    std::uint32_t next();
    // Uniform in [0, 1).
    double uniform01();
    // Uniform in [-1, 1).
    double minusOneToOne() { return uniform01() * 2.0 - 1.0; }
    // `value` give or take `variance`, uniformly.
    double vary(double value, double variance) { return value + variance * minusOneToOne(); }

private:
    std::mt19937 generator{5489u};
    Source source;
};

} // namespace quorvane
