/*
 * Reads one SVG file as a part for the sheet. read loads the whole file and finds the root tag:
 * the first "<svg" up to its next '>', and the body up to the last "</svg>". attributesOf and
 * pixels turn that tag's width and height into whole pixels. prefixIds then rewrites the body's
 * ids and its references to them, so the parts stay apart when they are joined on one sheet.
 */
#include "SvgPart.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

namespace quorvane {

namespace {

std::map<std::string, std::string> attributesOf(const std::string& tag)
{
    // Only double-quoted values match, so an attribute written with single quotes is not found.
    // Because of the map, a name given twice keeps its last value.
    static const std::regex attribute(R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*"([^"]*)")re");
    std::map<std::string, std::string> result;
    for (auto it = std::sregex_iterator(tag.begin(), tag.end(), attribute); it != std::sregex_iterator(); ++it) {
        result[(*it)[1].str()] = (*it)[2].str();
    }
    return result;
}

// "240" or "240px"; nullopt for anything else or a size out of range.
std::optional<int> pixels(const std::string& text)
{
    std::string number = text;
    // A suffix of "px" is cut only when something comes before it. "px" alone stays as it is and
    // then fails to parse.
    if (number.size() > 2 && number.compare(number.size() - 2, 2, "px") == 0) {
        number.resize(number.size() - 2);
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole remaining text must be the number. "12.5" passes and becomes 13 through ceil,
    // while "12em" and "0" are refused.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size() || value < 1.0 || value > 4096.0) {
        return std::nullopt;
    }
    return static_cast<int>(std::ceil(value));
}

// Ids are per file; on the sheet every part's ids must differ.
std::string prefixIds(const std::string& content, const std::string& prefix)
{
    static const std::regex id(R"re(\bid="([^"]+)")re");
    static const std::regex url(R"re(url\(#([^)]+)\))re");
    static const std::regex href(R"re(href="#([^"]+)")re");
    // Given prefix "head", id="eye" becomes id="head-eye", url(#eye) becomes url(#head-eye), and
    // href="#eye" (also inside xlink:href) becomes href="#head-eye".
    std::string result = std::regex_replace(content, id, "id=\"" + prefix + "-$1\"");
    result = std::regex_replace(result, url, "url(#" + prefix + "-$1)");
    return std::regex_replace(result, href, "href=\"#" + prefix + "-$1\"");
}

} // namespace

std::optional<SvgPart> SvgPart::read(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto open = text.find("<svg");
    const auto openEnd = open == std::string::npos ? std::string::npos : text.find('>', open);
    const auto close = text.rfind("</svg>");
    // Fails when there is no "<svg", when it has no closing '>', when there is no "</svg>", or
    // when the last "</svg>" comes before the opening tag ends.
    if (openEnd == std::string::npos || close == std::string::npos || close < openEnd) {
        error = "no root <svg> element";
        return std::nullopt;
    }
    const auto attributes = attributesOf(text.substr(open, openEnd - open));
    const auto width = attributes.count("width") ? pixels(attributes.at("width")) : std::nullopt;
    const auto height = attributes.count("height") ? pixels(attributes.at("height")) : std::nullopt;
    if (!width || !height) {
        error = "the root <svg> needs a width and a height in pixels (1 to 4096)";
        return std::nullopt;
    }
    SvgPart part;
    part.name = path.stem().string();
    part.width = *width;
    part.height = *height;
    // Without a viewBox the part's pixel size is used: a 240 by 120 part gets "0 0 240 120".
    part.viewBox = attributes.count("viewBox")
        ? attributes.at("viewBox")
        : "0 0 " + std::to_string(part.width) + " " + std::to_string(part.height);
    // Takes the text strictly between the opening tag's '>' and the last "</svg>". The prefix is
    // the file's stem, the same name the part carries.
    part.content = prefixIds(text.substr(openEnd + 1, close - openEnd - 1), part.name);
    return part;
}

} // namespace quorvane
