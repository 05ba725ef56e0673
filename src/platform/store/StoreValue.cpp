/*
 * Converts, compares and prints store values, which are held in a variant whose index is the Kind.
 * Null, numbers, texts and object ids are ranked in SQLite's order. Two integral values (integers
 * or object keys) are compared as 64-bit integers, and any pair that involves a real is compared
 * as doubles. The as* accessors keep null apart from zero, while the *Value conversions read null
 * as 0 or as empty text.
 */
#include "platform/store/StoreValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

namespace quorvane {

namespace {
// Leading blanks, an optional sign and digits, as a number object reads text.
std::int64_t leadingInteger(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // strtoll skips leading blanks and takes a sign: " 42abc" gives 42, and "abc" gives 0.
    // Out-of-range text saturates at the long long limits.
    const long long value = std::strtoll(start, &end, 10);
    return end == start ? 0 : static_cast<std::int64_t>(value);
}

double leadingReal(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // strtod also reads exponents, "inf" and "nan": "2.5e1x" gives 25.
    const double value = std::strtod(start, &end);
    return end == start ? 0.0 : value;
}

std::string shortestReal(double value)
{
    // Every NaN, whatever its sign, prints as "nan". Otherwise to_chars with no format gives the
    // shortest text that reads back to the same double.
    if (std::isnan(value)) {
        return "nan";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

int compareNumbers(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Storage class rank in SQLite's ordering; records rank as numbers.
int rank(StoreValue::Kind kind)
{
    // A record ranks with the numbers, so it compares against an integer through its key.
    switch (kind) {
    case StoreValue::Kind::Null:
        return 0;
    case StoreValue::Kind::Integer:
    case StoreValue::Kind::Real:
    case StoreValue::Kind::Object:
        return 1;
    case StoreValue::Kind::Text:
        return 2;
    }
    return 0;
}
} // namespace

StoreValue::StoreValue(const ManagedObjectID& id)
{
    // An invalid id leaves the variant empty, so the value is Null.
    if (id.isValid()) {
        data = id;
    }
}

StoreValue::StoreValue(StoreDate date) : data(std::chrono::duration<double>(date.time_since_epoch()).count())
{}

ManagedObjectID StoreValue::idOf(const ManagedObject* object)
{
    return object ? object->objectID() : ManagedObjectID();
}

std::int64_t StoreValue::integerValue() const
{
    switch (kind()) {
    case Kind::Null:
        return 0;
    case Kind::Integer:
        return std::get<std::int64_t>(data);
    case Kind::Real: {
        const double value = std::get<double>(data);
        if (std::isnan(value)) {
            return 0;
        }
        // INT64_MAX becomes 2^63 as a double, so 1e19 clamps to the maximum and -1e19 to the
        // minimum. The cast in between truncates toward zero: -2.7 gives -2.
        if (value >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
            return std::numeric_limits<std::int64_t>::max();
        }
        if (value <= static_cast<double>(std::numeric_limits<std::int64_t>::min())) {
            return std::numeric_limits<std::int64_t>::min();
        }
        return static_cast<std::int64_t>(value);
    }
    case Kind::Text:
        return leadingInteger(std::get<std::string>(data));
    case Kind::Object:
        return std::get<ManagedObjectID>(data).key();
    }
    return 0;
}

double StoreValue::doubleValue() const
{
    switch (kind()) {
    case Kind::Real:
        return std::get<double>(data);
    case Kind::Text:
        return leadingReal(std::get<std::string>(data));
    default:
        // Null, Integer and Object go through integerValue, so null reads 0.0.
        return static_cast<double>(integerValue());
    }
}

std::string StoreValue::stringValue() const
{
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return std::to_string(std::get<std::int64_t>(data));
    case Kind::Real:
        return shortestReal(std::get<double>(data));
    case Kind::Text:
        return std::get<std::string>(data);
    case Kind::Object:
        return std::get<ManagedObjectID>(data).stringRepresentation();
    }
    return {};
}

std::optional<std::int64_t> StoreValue::asInteger() const
{
    // Only null gives nullopt. A text such as "abc" gives 0, not nullopt.
    if (isNull()) {
        return std::nullopt;
    }
    return integerValue();
}

std::optional<double> StoreValue::asReal() const
{
    if (isNull()) {
        return std::nullopt;
    }
    return doubleValue();
}

std::optional<std::string> StoreValue::asText() const
{
    if (isNull()) {
        return std::nullopt;
    }
    return stringValue();
}

std::optional<ManagedObjectID> StoreValue::asObjectID() const
{
    if (kind() != Kind::Object) {
        return std::nullopt;
    }
    return std::get<ManagedObjectID>(data);
}

std::optional<StoreDate> StoreValue::asDate() const
{
    // A text holding digits still gives nullopt. duration_cast truncates the seconds to the
    // clock's tick.
    if (!isNumber()) {
        return std::nullopt;
    }
    const auto since = std::chrono::duration<double>(doubleValue());
    return StoreDate(std::chrono::duration_cast<StoreDate::duration>(since));
}

bool StoreValue::equals(const StoreValue& other) const
{
    if (isNull() || other.isNull()) {
        return isNull() && other.isNull();
    }
    // Two records compare as whole ids. A record against a number goes through compare, by key.
    if (kind() == Kind::Object && other.kind() == Kind::Object) {
        return std::get<ManagedObjectID>(data) == std::get<ManagedObjectID>(other.data);
    }
    return compare(other) == 0;
}

int StoreValue::compare(const StoreValue& other) const
{
    // Rank decides first: Integer 5 against Text "5" gives -1.
    const int rankA = rank(kind());
    const int rankB = rank(other.kind());
    if (rankA != rankB) {
        return rankA < rankB ? -1 : 1;
    }
    if (rankA == 0) {
        return 0;
    }
    if (rankA == 2) {
        const int result = std::get<std::string>(data).compare(std::get<std::string>(other.data));
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    }
    // Using doubles here would merge 9007199254740993 and 9007199254740992. Integer comparison
    // keeps them apart.
    const bool bothIntegral = kind() != Kind::Real && other.kind() != Kind::Real;
    if (bothIntegral) {
        const std::int64_t a = integerValue();
        const std::int64_t b = other.integerValue();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // NaN is neither less nor greater than anything, so it compares as 0 against any number.
    return compareNumbers(doubleValue(), other.doubleValue());
}

std::string StoreValue::description() const
{
    switch (kind()) {
    case Kind::Null:
        return "nil";
    case Kind::Text:
        return "\"" + std::get<std::string>(data) + "\"";
    default:
        return stringValue();
    }
}

} // namespace quorvane
