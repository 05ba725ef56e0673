/*
 * Resolves resource names to paths under the bundle root from FileLocations. It refuses names
 * holding NUL bytes and any path that would climb out of the root, and answers only for paths that
 * exist.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace fs = std::filesystem;

namespace {
// True when `relative` names something inside its base: no absolute path, no
// ".." that climbs above the start.
bool staysInside(const fs::path& relative)
{
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        return false;
    }
    // Tracks how far below the base the path has gone: "a/../../b" reaches -1 at the second ".."
    // and is refused, while "a/../b" ends at 1.
    int depth = 0;
    for (const fs::path& part : relative) {
        if (part == "..") {
            if (--depth < 0) {
                return false;
            }
        } else if (part != "." && !part.empty()) {
            ++depth;
        }
    }
    return true;
}
} // namespace

Bundle& Bundle::mainBundle()
{
    static Bundle instance;
    return instance;
}

std::optional<fs::path> Bundle::pathForResource(const std::string& name, const std::string& type,
                                                const std::string& directory) const
{
    if (name.empty() || name.find('\0') != std::string::npos || type.find('\0') != std::string::npos
        || directory.find('\0') != std::string::npos) {
        return std::nullopt;
    }

    const std::string fileName = type.empty() ? name : name + "." + type;
    const fs::path relative = directory.empty() ? fs::path(fileName) : fs::path(directory) / fileName;
    if (!staysInside(relative)) {
        return std::nullopt;
    }

    const fs::path path = (resourcePath() / relative).lexically_normal();
    std::error_code error;
    // Any filesystem error counts as not found; the error-code overload reports it instead of
    // throwing.
    if (!fs::exists(path, error)) {
        return std::nullopt;
    }
    return path;
}

fs::path Bundle::resourcePath() const
{
    return FileLocations::bundleRoot();
}

} // namespace quorvane
