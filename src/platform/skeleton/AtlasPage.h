#pragma once
// One page image of an atlas: its file, the texture-cache path it is loaded
// under and its size in pixels. Owned by its Atlas.
#include <string>

namespace quorvane {

struct AtlasPage {
    // The file name as the atlas gives it.
    std::string file;
    // What the texture cache is asked for: bundle-relative when the atlas came
    // from the bundle, else absolute.
    std::string texturePath;
    int width = 0;
    int height = 0;
};

} // namespace quorvane
