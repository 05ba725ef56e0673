#pragma once
// The payload of a character event: nothing, a grid point, an integer, an
// array or a dictionary, depending on the event's type. Elements of arrays
// and dictionaries are kept as std::any (texts, points, characters), read
// back by the power that knows what its event carries. A plain value:
// "copied" payloads are copies.
#include <any>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Point.h"

namespace quorvane {

class EventPayload {
public:
    using Array = std::vector<std::any>;
    using Dictionary = std::map<std::string, std::any>;

    EventPayload() = default;
    EventPayload(const Point& point) : value(point) {}
    EventPayload(int number) : value(number) {}
    EventPayload(Array array) : value(std::move(array)) {}
    EventPayload(Dictionary dictionary) : value(std::move(dictionary)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(value); }
    // The point, or nullopt when the payload is something else.
    std::optional<Point> getPoint() const
    {
        const Point* point = std::get_if<Point>(&value);
        return point ? std::optional<Point>(*point) : std::nullopt;
    }
    std::optional<int> getInteger() const
    {
        const int* number = std::get_if<int>(&value);
        return number ? std::optional<int>(*number) : std::nullopt;
    }
    // nullptr when the payload is not an array (a dictionary).
    const Array* getArray() const { return std::get_if<Array>(&value); }
    Array* getArray() { return std::get_if<Array>(&value); }
    const Dictionary* getDictionary() const { return std::get_if<Dictionary>(&value); }
    Dictionary* getDictionary() { return std::get_if<Dictionary>(&value); }

private:
    std::variant<std::monostate, Point, int, Array, Dictionary> value;
};

} // namespace quorvane
