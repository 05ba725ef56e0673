/*
 * Makes world-menu planets from plain values and unpacks a 24-bit number into their label colour.
 */
#include "menus/Planet.h"

#include "menus/EntityWithBounds.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

std::shared_ptr<Planet> Planet::initWithName(const std::string& name, std::uint32_t color,
                                             const std::string& identifier, bool locked, bool active)
{
    auto planet = std::make_shared<Planet>();
    planet->name = name;
    planet->color = colorFromNumber(color);
    planet->identifier = identifier;
    planet->locked = locked;
    planet->active = active;
    return planet;
}

Color Planet::colorFromNumber(std::uint32_t number)
{
    // The lowest byte is red, so 0x9EE3C3 gives red 0xC3, green 0xE3 and blue 0x9E; any bits above
    // 24 are masked away.
    return Color::fromBytes(static_cast<int>(number & 0xFFu), static_cast<int>((number >> 8) & 0xFFu),
                            static_cast<int>((number >> 16) & 0xFFu));
}

} // namespace quorvane
