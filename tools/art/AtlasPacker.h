#pragma once
// Places a character's parts on one page, in rows from the tallest down,
// and writes the page as an SVG sheet (for rsvg-convert) and the atlas that
// says where each part lies (docs/SKELETON_FORMAT.md).
#include <string>
#include <vector>

#include "SvgPart.h"

namespace quorvane {

class AtlasPacker {
public:
    // Transparent pixels around every part, so that neighbours never bleed
    // into each other when a part is drawn scaled.
    static constexpr int kPadding = 2;
    static constexpr int kMinPageWidth = 256;

    explicit AtlasPacker(std::vector<SvgPart> parts);

    int getPageWidth() const { return pageWidth; }
    int getPageHeight() const { return pageHeight; }
    // The atlas text for a page image named `pageFile`.
    std::string atlasText(const std::string& pageFile) const;
    std::string sheetSvg() const;

private:
    struct Placed {
        SvgPart part;
        int x = 0;
        int y = 0;
    };

    std::vector<Placed> placed;
    int pageWidth = 0;
    int pageHeight = 0;
};

} // namespace quorvane
