#include "platform/skeleton/TextFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace quorvane {

std::optional<std::string> TextFile::read(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                          std::string& error)
{
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        error = "the file is missing";
        return std::nullopt;
    }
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
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || text.size() > maxBytes) {
        error = "the file cannot be read";
        return std::nullopt;
    }
    return text;
}

} // namespace quorvane
