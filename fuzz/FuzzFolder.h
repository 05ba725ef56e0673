#pragma once
// A scratch folder for the fuzzers that read files: made once per process,
// used as the documents and shared folders, and silenced logging, so each
// input is written there and read back as the game would read it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/foundation/FileLocations.h"

namespace quorvane::fuzz {

inline const std::filesystem::path& scratchFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-fuzz-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        if (!made) {
            std::abort();
        }
        const std::filesystem::path root(made);
        std::filesystem::create_directories(root / "documents");
        std::filesystem::create_directories(root / "shared");
        FileLocations::setDocumentsDirectory(root / "documents");
        FileLocations::setSharedDirectory(root / "shared");
        FileLocations::setTemporaryDirectory(root / "tmp");
        spdlog::set_level(spdlog::level::off);
        return root;
    }();
    return folder;
}

inline void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        std::abort();
    }
    std::fclose(file);
}

// Every file the reader set aside, so the next input starts clean.
inline void clearFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
}

} // namespace quorvane::fuzz
