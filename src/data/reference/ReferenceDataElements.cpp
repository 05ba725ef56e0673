/*
 * Reads a reference-data file into the objects of its top-level array and gives typed, nullable
 * reads of one key of such an object, using nlohmann::json. Two local helpers hold the shared
 * rules: member() treats a non-object element, a missing key and a JSON null alike as absent, and
 * integerOf() accepts only integer JSON numbers that fit 32 bits. Every public read goes through
 * member() first and then checks the type. Bad data never throws: each failure becomes a nullopt
 * or, for the file, an empty list with a reported problem.
 */
#include "data/reference/ReferenceDataElements.h"

#include <limits>

#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {

// A 32-bit integer, or nullopt for any other value.
std::optional<std::int32_t> integerOf(const nlohmann::json& value)
{
    // A float such as 3.0 is rejected even when it is whole, because it is not stored as a JSON
    // integer.
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    // Unsigned values are read as 64-bit unsigned so that large ones are not misread through a
    // signed conversion; 3000000000 exceeds 2147483647 and gives nullopt.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(number);
    }
    // Signed values outside the 32-bit range, such as -2147483649, give nullopt.
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
}

const nlohmann::json* member(const nlohmann::json& element, const char* key)
{
    if (!element.is_object()) {
        return nullptr;
    }
    const auto found = element.find(key);
    if (found == element.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

} // namespace

std::vector<ReferenceDataElements::Element> ReferenceDataElements::readElements(const std::filesystem::path& path,
                                                                                Problems* problems)
{
    // Problems are collected only when the caller passes a list; with nullptr they are dropped.
    const auto report = [&](std::string problem) {
        if (problems) {
            problems->push_back(std::move(problem));
        }
    };
    const auto text = FileLocations::readFile(path);
    if (!text) {
        report("cannot read " + path.string());
        return {};
    }
    // Parsing without exceptions, so invalid text yields a discarded value instead of throwing.
    const auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        report(path.string() + " is not valid JSON");
        return {};
    }
    if (!parsed.is_array()) {
        report(path.string() + " does not hold an array");
        return {};
    }
    std::vector<Element> elements;
    for (std::size_t index = 0; index < parsed.size(); ++index) {
        if (parsed[index].is_object()) {
            elements.push_back(parsed[index]);
        } else {
            // The reported index is the item's position in the file, not in the returned list,
            // which closes up over skipped items.
            report("element " + std::to_string(index) + " is not an object");
        }
    }
    return elements;
}

std::optional<std::int32_t> ReferenceDataElements::integerValue(const Element& element, const char* key)
{
    const auto* value = member(element, key);
    return value ? integerOf(*value) : std::nullopt;
}

std::optional<double> ReferenceDataElements::numberValue(const Element& element, const char* key)
{
    const auto* value = member(element, key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    return value->get<double>();
}

std::optional<std::string> ReferenceDataElements::stringValue(const Element& element, const char* key)
{
    const auto* value = member(element, key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<bool> ReferenceDataElements::flagValue(const Element& element, const char* key)
{
    const auto* value = member(element, key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    // A non-boolean counts as a flag only as the integer 0 or 1; 2 or 1.0 give nullopt.
    const auto number = integerValue(element, key);
    if (number == 0 || number == 1) {
        return *number == 1;
    }
    return std::nullopt;
}

std::optional<std::vector<std::int32_t>> ReferenceDataElements::integerArray(const Element& element, const char* key)
{
    const auto* value = member(element, key);
    if (!value || !value->is_array()) {
        return std::nullopt;
    }
    std::vector<std::int32_t> numbers;
    for (const auto& item : *value) {
        const auto number = integerOf(item);
        // One item that is not a 32-bit integer voids the whole array: [1, "x"] gives nullopt,
        // while [] gives an empty list.
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

} // namespace quorvane
