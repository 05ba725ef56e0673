#pragma once
// A picture a slot can show: a region (a rectangle of an atlas picture) or a
// mesh (triangles over one). Both are kept ready to draw as vertices in the
// bone's space, texture coordinates on the page and triangles. Owned by the
// Skin that lists it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Color.h"

namespace quorvane {

struct Attachment {
    enum class Type { Region, Mesh };

    Type type = Type::Region;
    std::string name;
    std::string regionName;
    // The atlas region and its page; nullopt when the atlas lacks the region
    // (the attachment then still has a size but draws nothing).
    std::optional<std::size_t> region;
    std::size_t page = 0;
    Color color = Color::white();
    // x, y pairs in the bone's space; a region has four corners: bottom
    // left, bottom right, top left, top right.
    std::vector<double> vertices;
    // u, v pairs on the page (0..1, v from the top), one per vertex.
    std::vector<double> uvs;
    // Three vertex indices each, all below the vertex count.
    std::vector<int> triangles;
};

} // namespace quorvane
