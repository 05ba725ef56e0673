/*
 * Parses pattern-file text with nlohmann::json's non-throwing parse and checks it in three layers:
 * the top-level array, each level group and each pattern. An invalid pattern is dropped alone,
 * while a group left with no valid pattern is dropped whole. Text that does not parse, or is not
 * an array, yields no groups. Every drop is logged through spdlog with its index and the file's
 * name.
 */
#include "equations/generators/PatternFileReader.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace quorvane {

namespace {

constexpr const char* MinLevelKey = "minLevel";
constexpr const char* PatternsKey = "patterns";

// A pattern of exactly `rows` rows of BoardColumns whole numbers, or none.
std::optional<PatternDetail::Arrangement> readArrangement(const nlohmann::json& pattern, int rows)
{
    // The row count must match the board exactly, so a 6-row pattern is rejected for a 4-row board
    // rather than trimmed.
    if (!pattern.is_array() || pattern.size() != static_cast<std::size_t>(rows)) {
        return std::nullopt;
    }
    PatternDetail::Arrangement arrangement;
    for (const auto& row : pattern) {
        if (!row.is_array() || row.size() != static_cast<std::size_t>(PatternFileReader::kBoardColumns)) {
            return std::nullopt;
        }
        std::vector<int> cells;
        for (const auto& cell : row) {
            if (!cell.is_number_integer()) {
                return std::nullopt;
            }
            // Integers outside the 32-bit range are clamped rather than wrapped; any value other
            // than 1 still reads as empty in PatternDetail.
            const auto value = std::clamp<long long>(cell.get<long long>(), INT32_MIN, INT32_MAX);
            cells.push_back(static_cast<int>(value));
        }
        arrangement.push_back(std::move(cells));
    }
    return arrangement;
}

std::optional<PatternDetailsForStudentLevel> readGroup(const nlohmann::json& group, int rows, const std::string& name,
                                                       std::size_t index)
{
    if (!group.is_object() || !group.contains(MinLevelKey) || !group[MinLevelKey].is_number_integer()
        || !group.contains(PatternsKey) || !group[PatternsKey].is_array()) {
        spdlog::warn("Dropping level group {} of {}: it needs an integer \"minLevel\" and a \"patterns\" array", index,
                     name);
        return std::nullopt;
    }
    std::vector<PatternDetail> patterns;
    const auto& listed = group[PatternsKey];
    // Indices in the log count every listed pattern, dropped ones included, so they point straight
    // into the file.
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (auto arrangement = readArrangement(listed[i], rows)) {
            patterns.emplace_back(std::move(*arrangement));
        } else {
            spdlog::warn("Dropping pattern {} of level group {} of {}: it must be {} rows of {} numbers", i, index,
                         name, rows, PatternFileReader::kBoardColumns);
        }
    }
    if (patterns.empty()) {
        spdlog::warn("Dropping level group {} of {}: it has no pattern", index, name);
        return std::nullopt;
    }
    // minLevel is clamped the same way. Groups stay in file order and are not sorted, and
    // PatternGenerator's lookup stops at the first group above the level, so it expects ascending
    // minLevels.
    const auto minLevel = group[MinLevelKey].get<long long>();
    return PatternDetailsForStudentLevel(
        static_cast<std::int32_t>(std::clamp<long long>(minLevel, INT32_MIN, INT32_MAX)), std::move(patterns));
}

} // namespace

std::vector<PatternDetailsForStudentLevel> PatternFileReader::read(const std::string& text, int rows,
                                                                   const std::string& name)
{
    // With exceptions off and no callback, malformed text gives a discarded value instead of
    // throwing.
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        spdlog::error("Board pattern file {} is not a JSON array of level groups", name);
        return {};
    }
    std::vector<PatternDetailsForStudentLevel> groups;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        if (auto group = readGroup(parsed[i], rows, name, i)) {
            groups.push_back(std::move(*group));
        }
    }
    return groups;
}

} // namespace quorvane
