#pragma once
// The realtime database's data as this device holds it: one tree of values
// (objects, arrays, strings, numbers, booleans) addressed by slash-separated
// paths from the root. Writing null removes a location; writing below a
// value that is neither an object nor an array turns it into an object. An
// array is the database's object keyed 0..n-1: a write at its next index
// appends, one at any other new key makes it that object, every element
// kept. Can be kept in a file so the data outlives the process (the
// client's on-device persistence), within the bounds of JsonNesting: a write
// that would nest deeper is refused, and a file out of bounds or not JSON
// is set aside, never written over. Not thread-safe: the client guards it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/JsonNesting.h"

namespace quorvane {

class RealtimeDatabaseTree {
public:
    // The path's segments, empty ones ("a//b", a leading "/") dropped.
    static std::vector<std::string> segmentsOf(const std::string& path);
    // The path of `child` below `parent`, normalised ("" is the root).
    static std::string join(const std::string& parent, const std::string& child);

    // What a kept file may hold, as every outside JSON of the game.
    static constexpr int kMaxDepth = JsonNesting::kMaxDepth;
    static constexpr std::uintmax_t kMaxFileBytes = JsonNesting::kMaxFileBytes;
    static constexpr const char* kRefusedSuffix = ".corrupt";

    // The value at the path; null when nothing is there.
    nlohmann::json get(const std::string& path) const;
    // False, logged and the tree unchanged, when the tree would nest deeper
    // than kMaxDepth.
    bool set(const std::string& path, const nlohmann::json& value);
    // Sets each member's value at its key (itself a path) below `path`; all
    // or, when one would nest too deep, none.
    bool update(const std::string& path, const nlohmann::json& members);

    // Reads the tree back from the file; false (tree unchanged) when there
    // is none or it cannot be read as ours: the log says why (too large,
    // not a regular file, not JSON, nests too deep) and the file is set
    // aside with kRefusedSuffix, so the next write starts a new one.
    bool load(const std::filesystem::path& file);
    // The file's text; none (logged) when larger than kMaxFileBytes.
    std::optional<std::string> fileText() const;
    // Writes the text atomically; false (logged) when it cannot be written.
    static bool save(const std::filesystem::path& file, const std::string& text);
    bool save(const std::filesystem::path& file) const;

    const nlohmann::json& getRoot() const { return root; }

private:
    nlohmann::json root;
};

} // namespace quorvane
