#include "AtlasPacker.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace quorvane {

AtlasPacker::AtlasPacker(std::vector<SvgPart> parts)
{
    // Tallest first, then by name, so the same parts always give the same page.
    std::sort(parts.begin(), parts.end(), [](const SvgPart& a, const SvgPart& b) {
        return a.height != b.height ? a.height > b.height : a.name < b.name;
    });
    long area = 0;
    int widest = 0;
    for (const auto& part : parts) {
        area += static_cast<long>(part.width + 2 * kPadding) * (part.height + 2 * kPadding);
        widest = std::max(widest, part.width + 2 * kPadding);
    }
    // About square: rows as wide as the square root of the parts' area.
    pageWidth = std::max({kMinPageWidth, widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area))))});

    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (auto& part : parts) {
        const int w = part.width + 2 * kPadding;
        const int h = part.height + 2 * kPadding;
        if (x + w > pageWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        placed.push_back(Placed{std::move(part), x + kPadding, y + kPadding});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    pageHeight = std::max(1, y + rowHeight);
}

std::string AtlasPacker::atlasText(const std::string& pageFile) const
{
    std::ostringstream out;
    out << "# Built by quorvane-atlas-packer; do not edit.\n";
    out << "quorvane-atlas 1\n";
    out << "page " << pageWidth << ' ' << pageHeight << ' ' << pageFile << '\n';
    for (const auto& item : placed) {
        out << "region " << item.x << ' ' << item.y << ' ' << item.part.width << ' ' << item.part.height << ' '
            << item.part.name << '\n';
    }
    return out.str();
}

std::string AtlasPacker::sheetSvg() const
{
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        << pageWidth << "\" height=\"" << pageHeight << "\" viewBox=\"0 0 " << pageWidth << ' ' << pageHeight
        << "\">\n";
    for (const auto& item : placed) {
        out << "<svg x=\"" << item.x << "\" y=\"" << item.y << "\" width=\"" << item.part.width << "\" height=\""
            << item.part.height << "\" viewBox=\"" << item.part.viewBox << "\">" << item.part.content << "</svg>\n";
    }
    out << "</svg>\n";
    return out.str();
}

} // namespace quorvane
