// quorvane-seed-builder: writes the seed store from the authored content.
//   quorvane-seed-builder --bundle <source bundle folder> --output <store file>
// The store is written beside the output under a temporary name and moved
// into place only when complete, so an interrupted build leaves no half
// store behind.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/reference/SeedStoreBuilder.h"

namespace {
int usage()
{
    std::fprintf(stderr, "usage: quorvane-seed-builder --bundle <folder> --output <file>\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path bundle;
    std::filesystem::path output;
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string_view option = argv[index];
        if (option == "--bundle") {
            bundle = argv[index + 1];
        } else if (option == "--output") {
            output = argv[index + 1];
        } else {
            return usage();
        }
    }
    if (bundle.empty() || output.empty() || argc % 2 == 0) {
        return usage();
    }

    std::error_code error;
    std::filesystem::create_directories(output.parent_path(), error);
    std::filesystem::path partial = output;
    partial += ".partial";
    std::filesystem::remove(partial, error);

    std::vector<std::string> problems;
    if (!quorvane::SeedStoreBuilder::build(bundle, partial, &problems)) {
        for (const auto& problem : problems) {
            std::fprintf(stderr, "quorvane-seed-builder: %s\n", problem.c_str());
        }
        return 1;
    }
    std::filesystem::rename(partial, output, error);
    if (error) {
        std::fprintf(stderr, "quorvane-seed-builder: cannot move the store to %s: %s\n", output.c_str(),
                     error.message().c_str());
        return 1;
    }
    return 0;
}
