#pragma once
// Reads a file that another program or a person may have put in place,
// within a bound fitting what it holds. Only a regular file is read: a FIFO
// with no writer, a device such as /dev/zero or a folder is refused from its
// type, found without blocking, before any read. The bytes are read in
// steps, so a file that grows while it is read stops at the bound. Stateless.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvane {

class BoundedFile {
public:
    struct Read {
        // The whole file; none when it is missing or refused.
        std::optional<std::string> bytes;
        // Nothing at the path (not a refusal).
        bool missing = false;
        // Larger than the bound (the rest of `problem` says by how much).
        bool tooLarge = false;
        // Why it was refused, for a log line: "is not a regular file",
        // "holds 5000000 bytes, more than 4194304", "cannot be read (...)".
        std::string problem;
    };

    static Read read(const std::filesystem::path& path, std::uintmax_t maxBytes);
};

} // namespace quorvane
