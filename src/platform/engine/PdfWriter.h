#pragma once
// Writes a picture as a one-page PDF whose page has a given size in points
// (the picture stretched over it), for pages a parent keeps or prints. The
// file appears whole or not at all: the page is written beside it and moved
// into place. Stateless.
#include <filesystem>

#include "platform/engine/Image.h"
#include "platform/engine/Size.h"

namespace quorvane {

class PdfWriter {
public:
    // False when the page could not be written (the target is left as it was).
    static bool writePage(const Image& picture, const Size& pagePoints, const std::filesystem::path& path);
};

} // namespace quorvane
