#pragma once
// The remote settings' text, whether a file, a web answer or the copy saved
// by an earlier launch: a JSON object within the bounds every outside JSON
// of the game has (JsonNesting: 16 levels, 4 MB, checked before any parser
// builds a value), or a refusal saying why; the compact text it is saved
// as; and the typed reads of its values. Stateless.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvane {

class RemoteSettingsReader {
public:
    enum class Refusal {
        none,
        // Missing, not a regular file (a FIFO, a device, a folder), or an
        // input/output error.
        unreadable,
        // Over the byte bound or nested deeper than the level bound.
        outOfBounds,
        // Not JSON, or JSON that is not an object.
        notAnObject,
    };
    struct Result {
        std::optional<nlohmann::json> object;
        Refusal refusal = Refusal::none;
        // Only for a file: nothing there, which is no refusal of its content.
        bool missing = false;
        // For a log line: "nests deeper than 16 levels", "is not JSON"...
        std::string reason;
    };

    static Result parse(std::string_view text);
    static Result readFile(const std::filesystem::path& path);
    // The text saved for the next launch: compact, so its size follows the
    // values' (an indented dump grows with the square of the depth); none
    // when it would be larger than the reader takes back.
    static std::optional<std::string> savedText(const nlohmann::json& object);

    // A missing value (null pointer) or one of another kind reads as false,
    // 0 or "".
    static bool booleanOf(const nlohmann::json* value);
    static double doubleOf(const nlohmann::json* value);
    static std::string stringOf(const nlohmann::json* value);
    static std::int64_t int64Of(const nlohmann::json* value);
};

} // namespace quorvane
