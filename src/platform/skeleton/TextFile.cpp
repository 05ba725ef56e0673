/*
 * Reads a whole file after checking that it is a regular file within the byte limit. On any
 * failure it returns nullopt and sets error to the reason.
 */
#include "platform/skeleton/TextFile.h"

#include <fstream>
#include <system_error>

#include "platform/foundation/FileLocations.h"

namespace quorvane {

std::optional<std::string> TextFile::read(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                          std::string& error)
{
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        error = "the file is missing";
        return std::nullopt;
    }
    // The size is checked before opening, so an oversized file is refused before anything is
    // allocated.
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code) {
        error = "the file cannot be read";
        return std::nullopt;
    }
    if (size > maxBytes) {
        error = "the file is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "the file cannot be opened";
        return std::nullopt;
    }
    std::optional<std::string> text = FileLocations::readStream(in);
    // The length is checked again because the file can change between the size check and the read.
    if (!text || text->size() > maxBytes) {
        error = "the file cannot be read";
        return std::nullopt;
    }
    return text;
}

} // namespace quorvane
