#pragma once
// Looks up resources installed with the game under the bundle root, by name,
// type and folder, as "<folder>/<name>.<type>".
#include <filesystem>
#include <optional>
#include <string>

namespace quorvane {

class Bundle {
public:
    static Bundle& mainBundle();

    // The path of an existing resource, or nullopt. An empty type means the
    // name already carries its extension; an empty directory means the root.
    std::optional<std::filesystem::path> pathForResource(const std::string& name,
                                                         const std::string& type,
                                                         const std::string& directory = "") const;
    std::filesystem::path resourcePath() const;
};

} // namespace quorvane
