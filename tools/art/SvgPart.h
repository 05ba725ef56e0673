#pragma once
// One picture of a character, read from its own SVG file: its size in
// pixels, its view box and its drawing. The packer places it on the sheet.
#include <filesystem>
#include <optional>
#include <string>

namespace quorvane {

struct SvgPart {
    // The file's stem; the atlas region's name.
    std::string name;
    int width = 0;
    int height = 0;
    std::string viewBox;
    // Everything inside the root <svg> element, ids prefixed with the name.
    std::string content;

    // Reads a part; nullopt with `error` when the file has no root <svg>
    // with a whole-pixel width and height.
    static std::optional<SvgPart> read(const std::filesystem::path& path, std::string& error);
};

} // namespace quorvane
