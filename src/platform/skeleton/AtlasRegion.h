#pragma once
// A named rectangle of an atlas page, in pixels from the page's top-left
// corner. Owned by its Atlas; attachments refer to it by index.
#include <cstddef>
#include <string>

namespace quorvane {

struct AtlasRegion {
    std::string name;
    std::size_t page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

} // namespace quorvane
