#pragma once
// A point or a 2D vector in engine points. Engine space has its origin at the
// bottom-left corner of the view with y pointing up; view space (touches,
// platform controls) has it at the top-left with y pointing down.
#include <cmath>

namespace quorvane {

struct Point {
    double x = 0.0;
    double y = 0.0;

    constexpr Point() = default;
    constexpr Point(double xValue, double yValue) : x(xValue), y(yValue) {}

    constexpr Point operator+(const Point& other) const { return {x + other.x, y + other.y}; }
    constexpr Point operator-(const Point& other) const { return {x - other.x, y - other.y}; }
    constexpr Point operator*(double factor) const { return {x * factor, y * factor}; }
    constexpr Point operator/(double divisor) const { return {x / divisor, y / divisor}; }
    constexpr Point operator-() const { return {-x, -y}; }
    Point& operator+=(const Point& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    Point& operator-=(const Point& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    constexpr bool operator==(const Point& other) const = default;

    double length() const { return std::hypot(x, y); }
    double distanceTo(const Point& other) const { return (*this - other).length(); }
    // The unit vector in this direction; (0, 0) stays (0, 0).
    Point normalized() const
    {
        const double l = length();
        return l > 0.0 ? Point{x / l, y / l} : Point{};
    }
};

} // namespace quorvane
