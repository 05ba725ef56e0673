#pragma once
// Reads the skeleton runtime's text files whole, refusing files larger than
// the caller's limit so that a damaged file cannot make us allocate without
// bound.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvane {

class TextFile {
public:
    // The file's bytes, or nullopt with `error` saying why ("the file is missing"...).
    static std::optional<std::string> read(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                           std::string& error);
};

} // namespace quorvane
