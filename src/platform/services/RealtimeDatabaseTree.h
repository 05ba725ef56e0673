#pragma once
// The realtime database's data as this device holds it: one tree of values
// (objects, arrays, strings, numbers, booleans) addressed by slash-separated
// paths from the root. Writing null removes a location; writing below a
// value that is not an object turns it into one. Can be kept in a file so
// the data outlives the process (the client's on-device persistence). Not
// thread-safe: the client guards it.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvane {

class RealtimeDatabaseTree {
public:
    // The path's segments, empty ones ("a//b", a leading "/") dropped.
    static std::vector<std::string> segmentsOf(const std::string& path);
    // The path of `child` below `parent`, normalised ("" is the root).
    static std::string join(const std::string& parent, const std::string& child);

    // The value at the path; null when nothing is there.
    nlohmann::json get(const std::string& path) const;
    void set(const std::string& path, const nlohmann::json& value);
    // Sets each member's value at its key (itself a path) below `path`.
    void update(const std::string& path, const nlohmann::json& members);

    // Reads the tree back from the file; false (tree unchanged) when there
    // is none or it cannot be read as ours.
    bool load(const std::filesystem::path& file);
    // Writes the tree atomically (temporary file and rename); false when it
    // cannot be written.
    bool save(const std::filesystem::path& file) const;

    const nlohmann::json& getRoot() const { return root; }

private:
    nlohmann::json root;
};

} // namespace quorvane
