#pragma once
// Looks up resources installed with the game under the bundle root, by name,
// type and folder, as "<folder>/<name>.<type>". The main bundle is a shared
// instance over FileLocations::bundleRoot(), so tests that move the root move
// it too.
#include <filesystem>
#include <optional>
#include <string>

namespace quorvane {

class Bundle {
public:
    static Bundle& mainBundle();

    // The path of an existing resource (a file or a folder), or nullopt. An
    // empty type means the name already carries its extension; an empty
    // directory means the root. The name may hold folders of its own
    // ("Assets/db/quorvane-model"). Names come from data files too, so a path
    // that would leave the bundle root answers nullopt.
    std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type,
                                                         const std::string& directory = "") const;
    std::filesystem::path resourcePath() const;
};

} // namespace quorvane
