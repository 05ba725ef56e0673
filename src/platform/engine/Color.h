#pragma once
// A colour with red, green, blue and alpha components from 0 to 1. Nodes keep
// their opacity apart from their colour; the alpha here is used where a
// colour carries its own opacity (colour layers, particles, clear colour).
#include <algorithm>
#include <cstdint>

namespace quorvane {

struct Color {
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;
    double a = 1.0;

    constexpr Color() = default;
    constexpr Color(double red, double green, double blue, double alpha = 1.0) : r(red), g(green), b(blue), a(alpha) {}

    // From 0-255 components, as art tools write them.
    static constexpr Color fromBytes(int red, int green, int blue, int alpha = 255)
    {
        return {red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    // Every component limited to 0..1.
    Color clamped() const
    {
        return {std::clamp(r, 0.0, 1.0), std::clamp(g, 0.0, 1.0), std::clamp(b, 0.0, 1.0), std::clamp(a, 0.0, 1.0)};
    }
    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    constexpr bool operator==(const Color& other) const = default;

    static std::uint8_t toByte(double component)
    {
        return static_cast<std::uint8_t>(std::clamp(component, 0.0, 1.0) * 255.0 + 0.5);
    }
};

} // namespace quorvane
