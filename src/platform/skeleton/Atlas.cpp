/*
 * Parses atlas text line by line into pages and the regions on them. Blank lines and lines
 * starting with '#' are skipped; the first other line must be the header, and every later line
 * must be a page or a region, with each region belonging to the latest page above it. Pages are
 * checked for size and for a plain file name, which is joined to the page folder to form the
 * texture path. Regions must lie inside their page and carry a unique name, which is indexed for
 * findRegion. The first bad line stops parsing with an error naming that line; readFile reads the
 * text under a size cap and hands it to parse.
 */
#include "platform/skeleton/Atlas.h"

#include <charconv>
#include <sstream>

#include "platform/skeleton/TextFile.h"

namespace quorvane {

namespace {

// Strips spaces, tabs and carriage returns from both ends; for example " arm\r" gives "arm", and
// an all-blank string gives an empty one.
std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits off `count` leading whitespace-separated words; the rest of the line
// (trimmed) is the name, which may hold spaces.
bool splitWords(const std::string& line, std::size_t count, std::vector<std::string>& words, std::string& rest)
{
    // Example: with count 5, "region 0 0 8 8 left arm" gives the words region, 0, 0, 8, 8 and the
    // rest "left arm"; too few words return false.
    std::size_t at = 0;
    words.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const auto start = line.find_first_not_of(" \t", at);
        if (start == std::string::npos) {
            return false;
        }
        const auto end = line.find_first_of(" \t", start);
        words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // When the last word reaches the end of the line, `at` becomes the line's size, so the
        // rest comes out empty.
        at = end == std::string::npos ? line.size() : end;
    }
    rest = trim(line.substr(at));
    return true;
}

bool parseInt(const std::string& word, int& value)
{
    const char* end = word.data() + word.size();
    // from_chars takes an optional minus but no plus sign or spaces; ec catches values out of
    // int's range.
    const auto result = std::from_chars(word.data(), end, value);
    // Requiring the parse to end at the word's end rejects trailing text such as "12px".
    return result.ec == std::errc() && result.ptr == end;
}

bool isPlainFileName(const std::string& name)
{
    // Rejects an empty name, "." and "..", any slash or backslash, and embedded NULs, so the name
    // is a single file name joined directly onto the page folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos
        && name.find('\0') == std::string::npos;
}

} // namespace

std::optional<Atlas> Atlas::parse(const std::string& text, const std::string& pageFolder, std::string& error)
{
    Atlas atlas;
    std::istringstream in(text);
    bool sawHeader = false;
    int lineNumber = 0;
    // Records the number of the line being read and returns nullopt, which converts to the
    // function's optional<Atlas> result.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };

    for (std::string raw; std::getline(in, raw);) {
        ++lineNumber;
        const std::string line = trim(raw);
        // Blank and comment lines are skipped before the header too, so a file may begin with
        // them.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!sawHeader) {
            if (line != kHeader) {
                return fail(std::string("the atlas does not start with \"") + kHeader + "\"");
            }
            sawHeader = true;
            continue;
        }
        std::vector<std::string> words;
        std::string name;
        // The prefix test alone would also pass words such as "pages", so the first word must then
        // equal the keyword exactly; a line with too few words falls through to the final error.
        if (line.rfind("page", 0) == 0 && splitWords(line, 3, words, name) && words[0] == "page") {
            AtlasPage page;
            // Both sides must lie in 1..kMaxPageSize.
            if (!parseInt(words[1], page.width) || !parseInt(words[2], page.height) || page.width <= 0
                || page.height <= 0 || page.width > kMaxPageSize || page.height > kMaxPageSize) {
                return fail("a page needs a width and a height from 1 to " + std::to_string(kMaxPageSize));
            }
            if (!isPlainFileName(name)) {
                return fail("a page names a plain file in the atlas's folder");
            }
            page.file = name;
            // For example, folder "chars" and file "arm.png" give "chars/arm.png"; with an empty
            // folder the path is just "arm.png".
            page.texturePath = pageFolder.empty() ? name : pageFolder + "/" + name;
            atlas.pages.push_back(std::move(page));
        } else if (line.rfind("region", 0) == 0 && splitWords(line, 5, words, name) && words[0] == "region") {
            if (atlas.pages.empty()) {
                return fail("a region comes before any page");
            }
            AtlasRegion region;
            // A region belongs to the most recent page above it.
            region.page = atlas.pages.size() - 1;
            const AtlasPage& page = atlas.pages.back();
            if (!parseInt(words[1], region.x) || !parseInt(words[2], region.y) || !parseInt(words[3], region.width)
                || !parseInt(words[4], region.height)) {
                return fail("a region needs whole numbers x, y, width and height");
            }
            // Writing the check as width > page.width - x, rather than x + width > page.width,
            // keeps the sum from overflowing int. For example, on a page 256 wide, x 200 with
            // width 64 fails because 64 > 56.
            if (region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0
                || region.width > page.width - region.x || region.height > page.height - region.y) {
                return fail("the region lies outside its page");
            }
            if (name.empty()) {
                return fail("a region needs a name");
            }
            // Duplicate names are refused, so each name maps to exactly one region.
            if (atlas.regionIndex.count(name) != 0) {
                return fail("the region \"" + name + "\" is listed twice");
            }
            region.name = name;
            // The index is taken before push_back, so it equals the new region's position.
            atlas.regionIndex.emplace(name, atlas.regions.size());
            atlas.regions.push_back(std::move(region));
        } else {
            return fail("expected \"page <width> <height> <file>\" or \"region <x> <y> <width> <height> <name>\"");
        }
    }
    // Text holding only blank or comment lines never reaches the header. The error is set directly
    // here because no line number applies.
    if (!sawHeader) {
        error = std::string("the atlas is empty (no \"") + kHeader + "\" header)";
        return std::nullopt;
    }
    return atlas;
}

std::optional<Atlas> Atlas::readFile(const std::filesystem::path& path, const std::string& pageFolder,
                                     std::string& error)
{
    // When the read fails, nothing is parsed and the error is left as the read set it.
    const auto text = TextFile::read(path, kMaxFileBytes, error);
    if (!text) {
        return std::nullopt;
    }
    return parse(*text, pageFolder, error);
}

std::optional<std::size_t> Atlas::findRegion(const std::string& name) const
{
    const auto found = regionIndex.find(name);
    if (found == regionIndex.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace quorvane
