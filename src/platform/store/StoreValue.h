#pragma once
// A value as the store holds it: absent (null), an integer, a real, a text or
// a reference to a record. Attribute values, query parameters and the
// results of aggregate and projection fetches all travel as StoreValues.
// Ordering follows SQLite's: null, then numbers, then texts.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/store/ManagedObjectID.h"

namespace quorvane {

class ManagedObject;

// Dates are stored as seconds since the Unix epoch (a real).
using StoreDate = std::chrono::system_clock::time_point;

class StoreValue {
public:
    enum class Kind { Null, Integer, Real, Text, Object };

    StoreValue() = default;
    StoreValue(std::nullopt_t) {}
    StoreValue(int value) : data(static_cast<std::int64_t>(value)) {}
    StoreValue(long value) : data(static_cast<std::int64_t>(value)) {}
    StoreValue(long long value) : data(static_cast<std::int64_t>(value)) {}
    StoreValue(unsigned value) : data(static_cast<std::int64_t>(value)) {}
    // Counts above the integer range are clamped.
    StoreValue(unsigned long value) : data(clamped(value)) {}
    StoreValue(unsigned long long value) : data(clamped(value)) {}
    StoreValue(bool value) : data(static_cast<std::int64_t>(value ? 1 : 0)) {}
    StoreValue(double value) : data(value) {}
    StoreValue(const char* value) : data(std::string(value)) {}
    StoreValue(std::string value) : data(std::move(value)) {}
    StoreValue(std::string_view value) : data(std::string(value)) {}
    StoreValue(const ManagedObjectID& id);
    StoreValue(StoreDate date);
    // A record stands for its id; a null pointer for null.
    template <class T, class = std::enable_if_t<std::is_convertible_v<T*, const ManagedObject*>>>
    StoreValue(const std::shared_ptr<T>& object) : StoreValue(idOf(object.get()))
    {}
    template <class T>
    StoreValue(const std::optional<T>& value)
    {
        if (value) {
            *this = StoreValue(*value);
        }
    }

    Kind kind() const { return static_cast<Kind>(data.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Real; }

    // Conversions in the manner of a number object: a real is truncated, a
    // text is read up to its first non-digit, null reads 0, a record its key.
    std::int64_t integerValue() const;
    double doubleValue() const;
    // The text form: integers in decimal, reals in their shortest exact form
    // ("12", "2.5"), texts as they are, null as the empty text.
    std::string stringValue() const;

    std::optional<std::int64_t> asInteger() const;
    std::optional<double> asReal() const;
    std::optional<std::string> asText() const;
    std::optional<ManagedObjectID> asObjectID() const;
    std::optional<StoreDate> asDate() const;

    // Equality as the store's SQL sees it: numbers by value, texts by bytes, a
    // record equal to its key. Null equals nothing but null here; queries
    // treat null separately.
    bool equals(const StoreValue& other) const;
    // SQLite's ordering: null < numbers < texts; a record orders by its key.
    int compare(const StoreValue& other) const;
    bool operator==(const StoreValue& other) const { return equals(other); }

    // For log lines: texts quoted, null as "nil".
    std::string description() const;

private:
    static std::int64_t clamped(unsigned long long value)
    {
        constexpr auto largest = static_cast<unsigned long long>(INT64_MAX);
        return static_cast<std::int64_t>(value > largest ? largest : value);
    }
    static ManagedObjectID idOf(const ManagedObject* object);

    std::variant<std::monostate, std::int64_t, double, std::string, ManagedObjectID> data;
};

} // namespace quorvane
