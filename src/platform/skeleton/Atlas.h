#pragma once
// The pictures of a skeleton: page images and the named regions on them, read
// from an atlas file (docs/SKELETON_FORMAT.md). Shared, read-only, by the
// skeleton data made with it; the page images themselves are loaded by the
// node that draws (see SkeletonNode), so reading an atlas touches no image.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/skeleton/AtlasPage.h"
#include "platform/skeleton/AtlasRegion.h"

namespace quorvane {

class Atlas {
public:
    static constexpr const char* kHeader = "quorvane-atlas 1";
    // Atlas files are small; a larger one is refused rather than read.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
    static constexpr int kMaxPageSize = 16384;

    // Reads atlas text. `pageFolder` prefixes the page file names to make
    // their texture paths. Nullopt with `error` set when the text is malformed.
    static std::optional<Atlas> parse(const std::string& text, const std::string& pageFolder, std::string& error);
    // Reads an atlas file; `pageFolder` as above.
    static std::optional<Atlas> readFile(const std::filesystem::path& path, const std::string& pageFolder,
                                         std::string& error);

    const std::vector<AtlasPage>& getPages() const { return pages; }
    const std::vector<AtlasRegion>& getRegions() const { return regions; }
    // The index of the named region, or nullopt.
    std::optional<std::size_t> findRegion(const std::string& name) const;

private:
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    std::map<std::string, std::size_t> regionIndex;
};

} // namespace quorvane
