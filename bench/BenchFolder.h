#pragma once
// A fresh temporary folder for a benchmark program's files, removed with all
// it holds when the object goes. Shared by the benchmark programs.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace quorvane {

class BenchFolder {
public:
    BenchFolder() : folder(make()) {}
    ~BenchFolder() { remove(folder); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

    // A new empty folder under the system's temporary folder; a benchmark
    // cannot run without one, so failing to make it ends the program.
    static std::filesystem::path make()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        return pattern;
    }
    static void remove(const std::filesystem::path& path)
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

private:
    std::filesystem::path folder;
};

} // namespace quorvane
