#pragma once
// A width and a height in engine points (or pixels where a name says so).

namespace quorvane {

struct Size {
    double width = 0.0;
    double height = 0.0;

    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}

    constexpr Size operator*(double factor) const { return {width * factor, height * factor}; }
    constexpr bool operator==(const Size& other) const = default;
    constexpr bool isEmpty() const { return width <= 0.0 || height <= 0.0; }
};

} // namespace quorvane
