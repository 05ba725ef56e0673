#pragma once
// The bytes-level half of reading a reference-data file: its elements (the
// objects of its top-level array) and the typed reads of one key of an
// element. ReferenceDataReader fills the store's records with these; kept
// apart so the reading of outside bytes runs without a store. Stateless.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvane {

class ReferenceDataElements {
public:
    using Element = nlohmann::json;
    using Problems = std::vector<std::string>;

    // The objects of the file's top-level array, in file order. A missing or
    // unreadable file, text that is not JSON or a top level that is not an
    // array yields none, with the reason in `problems`; elements that are not
    // objects are skipped and reported.
    static std::vector<Element> readElements(const std::filesystem::path& path, Problems* problems = nullptr);

    // Typed reads of one key; nullopt when missing, null or of another type
    // (an integer must fit 32 bits; a number must be finite; a flag is true,
    // false, 1 or 0).
    static std::optional<std::int32_t> integerValue(const Element& element, const char* key);
    static std::optional<double> numberValue(const Element& element, const char* key);
    static std::optional<std::string> stringValue(const Element& element, const char* key);
    static std::optional<bool> flagValue(const Element& element, const char* key);
    // The integers of an array of integers; nullopt when it is not one.
    static std::optional<std::vector<std::int32_t>> integerArray(const Element& element, const char* key);
};

} // namespace quorvane
