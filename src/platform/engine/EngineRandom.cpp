/*
 * One process-wide generator whose next() draws from an installed source when one is set, and
 * otherwise from the built-in Mersenne Twister.
 */
#include "platform/engine/EngineRandom.h"

namespace quorvane {

EngineRandom& EngineRandom::getSharedInstance()
{
    static EngineRandom random;
    return random;
}

void EngineRandom::seed(std::uint32_t value)
{
    generator.seed(value);
    // Cleared so that a seed takes effect even after setSource.
    source = nullptr;
}

void EngineRandom::setSource(Source newSource)
{
    source = std::move(newSource);
}

std::uint32_t EngineRandom::next()
{
    return source ? source() : static_cast<std::uint32_t>(generator());
}

double EngineRandom::uniform01()
{
    // 32 random bits scaled into [0, 1).
    return static_cast<double>(next()) * (1.0 / 4294967296.0);
}

} // namespace quorvane
