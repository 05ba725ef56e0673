// quorvane-atlas-packer: packs a character's part pictures into one page.
//   quorvane-atlas-packer --parts <folder of .svg> --page <page file name>
//                         --sheet <sheet .svg to write> --atlas <.atlas to write>
// The sheet is rendered to the page image by rsvg-convert and cwebp; the
// atlas names that image, which lies beside it in the bundle.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "AtlasPacker.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: quorvane-atlas-packer --parts <folder> --page <file name> --sheet <file> "
                 "--atlas <file>\n");
    return 2;
}

// Written under a temporary name and moved into place, so an interrupted
// build leaves no half file behind.
bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::fprintf(stderr, "quorvane-atlas-packer: cannot write %s\n", partial.c_str());
            return false;
        }
    }
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::fprintf(stderr, "quorvane-atlas-packer: cannot move %s into place: %s\n", path.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path partsFolder;
    std::string page;
    std::filesystem::path sheet;
    std::filesystem::path atlas;
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string_view option = argv[index];
        if (option == "--parts") {
            partsFolder = argv[index + 1];
        } else if (option == "--page") {
            page = argv[index + 1];
        } else if (option == "--sheet") {
            sheet = argv[index + 1];
        } else if (option == "--atlas") {
            atlas = argv[index + 1];
        } else {
            return usage();
        }
    }
    if (partsFolder.empty() || page.empty() || sheet.empty() || atlas.empty() || argc % 2 == 0) {
        return usage();
    }

    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(partsFolder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    if (error || files.empty()) {
        std::fprintf(stderr, "quorvane-atlas-packer: no .svg parts in %s\n", partsFolder.c_str());
        return 1;
    }
    std::vector<quorvane::SvgPart> parts;
    for (const auto& file : files) {
        std::string problem;
        auto part = quorvane::SvgPart::read(file, problem);
        if (!part) {
            std::fprintf(stderr, "quorvane-atlas-packer: %s: %s\n", file.c_str(), problem.c_str());
            return 1;
        }
        parts.push_back(std::move(*part));
    }
    const quorvane::AtlasPacker packer(std::move(parts));
    return writeFile(sheet, packer.sheetSvg()) && writeFile(atlas, packer.atlasText(page)) ? 0 : 1;
}
