#pragma once
// A bitmap in memory: RGBA, 8 bits a component, rows from the top, not
// premultiplied. Textures, labels, snapshots and render textures are made of
// these; files are read through libwebp (.webp) or SDL2_image (everything
// else) and written as PNG.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Color.h"

namespace quorvane {

class DecodeBudget;

// What a picture file must claim in its header, beyond the bounds every file
// has, before it is decoded.
struct ImageLimits {
    // The size of the picture the file stands for (a copy of the art); 0 for any.
    int width = 0;
    int height = 0;
    // Only a PNG file will do (the copies of the art are written as PNG).
    bool pngOnly = false;
    // Charged with what the picture decodes to; the file is refused when too
    // little is left. Null for none.
    DecodeBudget* budget = nullptr;
};

class Image {
public:
    // Larger images are refused: a file must not make us allocate without
    // limit. A side alone still allows 1 GB of pixels; copies of the art are
    // bounded by their original's size and a run's budget (ImageLimits).
    static constexpr int kMaxDimension = 16384;
    // Picture files are read whole before their header is checked; the
    // largest art file is a few megabytes.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024 * 1024;

    Image() = default;
    // A width x height image filled with `fill`; an invalid size gives an empty image.
    Image(int width, int height, Color fill = Color::clear());

    // Reads an image file; nullopt (logged) when it is missing, undecodable or
    // its header claims a size out of bounds (nothing is decoded then).
    static std::optional<Image> loadFile(const std::filesystem::path& path);
    // The same, also refused on its header (nothing decoded, a line naming the
    // file and the reason) when outside the limits.
    static std::optional<Image> loadFile(const std::filesystem::path& path, const ImageLimits& limits);
    // Decodes WebP bytes with libwebp.
    static std::optional<Image> decodeWebp(const std::string& bytes);
    // Takes a copy of 32-bit RGBA pixels (`pitch` bytes a row).
    static std::optional<Image> fromRgba(const std::uint8_t* pixels, int width, int height, int pitch);

    // The part of the image inside the rectangle (pixels, origin top left),
    // limited to the image; empty when nothing is left.
    Image subImage(int x, int y, int w, int h) const;

    // The image at 1/`factor` of its size (rounded up), each pixel the
    // average of a `factor` x `factor` block weighted by its alpha, so that
    // transparent pixels lend no colour to the edges; a copy when `factor`
    // is 1 or less.
    Image reduced(int factor) const;

    // Writes a PNG file (SDL2_image), never through a link at the name;
    // false, logged, on failure.
    bool savePng(const std::filesystem::path& path) const;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool isEmpty() const { return width == 0 || height == 0; }
    int getPitch() const { return width * 4; }
    const std::uint8_t* data() const { return pixels.data(); }
    std::uint8_t* data() { return pixels.data(); }

    // Out-of-range reads answer a clear colour; out-of-range writes do nothing.
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color color);
    void fill(Color color);

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

} // namespace quorvane
