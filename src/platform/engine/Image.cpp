/*
 * Holds RGBA bitmaps and converts them to and from files. loadFile reads a file whole, within
 * kMaxFileBytes, and checks the format and size claimed in the header against the bounds and the
 * caller's ImageLimits. It asks the optional decode budget, and only then decodes: WebP through
 * libwebp straight into the image's buffer, and anything else through SDL2_image, converted to
 * RGBA32 and copied row by row by fromRgba. The sized constructor checks validSize, so a bad size
 * gives an empty image instead of an allocation. savePng opens the file itself and hands it to
 * SDL2_image. subImage, reduced and the pixel accessors work on the packed buffer, whose pitch is
 * the width times four.
 */
#include "platform/engine/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>
#include <webp/decode.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/engine/DecodeBudget.h"
#include "platform/engine/ImageHeader.h"
#include "platform/foundation/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace quorvane {

namespace {

// Both sides must be positive and at most kMaxDimension; for example, 0x10 and 20000x1 are both
// refused.
bool validSize(int w, int h)
{
    return w > 0 && h > 0 && w <= Image::kMaxDimension && h <= Image::kMaxDimension;
}

// Decodes bytes whose header was already checked.
std::optional<Image> decodeWithSdlImage(const std::string& bytes, const std::filesystem::path& path)
{
    // The cast to int holds because loadFile refuses files over kMaxFileBytes. Passing 1 to
    // IMG_Load_RW makes it close the stream whether or not decoding works.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(source ? IMG_Load_RW(source, 1) : nullptr,
                                                                    SDL_FreeSurface);
    if (!loaded) {
        spdlog::warn("Could not read the image {}: {}", path.string(), IMG_GetError());
        return std::nullopt;
    }
    // Whatever layout the decoder produced is converted to RGBA32, so the plain row copy in
    // fromRgba reads R, G, B, A bytes.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) {
        spdlog::warn("Could not convert the image {}: {}", path.string(), SDL_GetError());
        return std::nullopt;
    }
    SDL_LockSurface(rgba.get());
    auto image = Image::fromRgba(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    SDL_UnlockSurface(rgba.get());
    return image;
}

} // namespace

Image::Image(int w, int h, Color fillColor)
{
    if (!validSize(w, h)) {
        return;
    }
    width = w;
    height = h;
    // New storage is zeroed, which is already the clear colour: decoders and
    // copies that overwrite every pixel pay for one pass, not two.
    pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (!(fillColor == Color::clear())) {
        fill(fillColor);
    }
}

std::optional<Image> Image::loadFile(const std::filesystem::path& path)
{
    return loadFile(path, ImageLimits{});
}

std::optional<Image> Image::loadFile(const std::filesystem::path& path, const ImageLimits& limits)
{
    std::error_code error;
    // file_size fails on a missing path, and is_regular_file also turns away anything that is not
    // a regular file.
    const auto fileBytes = std::filesystem::file_size(path, error);
    if (error || !std::filesystem::is_regular_file(path, error)) {
        spdlog::warn("Image file not found: {}", path.string());
        return std::nullopt;
    }
    // Checked before reading, so an oversized file is never loaded into memory.
    if (fileBytes > kMaxFileBytes) {
        spdlog::error("Refusing the image {}: {} bytes, more than {}", path.string(), fileBytes, kMaxFileBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = read.str();
    // The decoders allocate whatever the header claims, so the claim is checked first.
    std::string problem;
    // On refusal the header reader leaves its reason in problem, which goes into the log line.
    const auto header = ImageHeader::read(bytes, bytes.size(), problem);
    if (!header) {
        spdlog::error("Refusing the image {}: {}", path.string(), problem);
        return std::nullopt;
    }
    if (limits.pngOnly && header->getFormat() != ImageHeader::Format::Png) {
        spdlog::error("Refusing the image {}: not a PNG picture", path.string());
        return std::nullopt;
    }
    const int w = header->getWidth();
    const int h = header->getHeight();
    // The size must match only when both limits are positive; a width of 100 with a height of 0
    // checks nothing.
    const bool sized = limits.width > 0 && limits.height > 0;
    if (sized && (w != limits.width || h != limits.height)) {
        spdlog::error("Refusing the image {}: it claims {}x{} pixels, not the {}x{} of the picture it stands for",
                      path.string(), w, h, limits.width, limits.height);
        return std::nullopt;
    }
    // The budget is asked with the header's claimed size before any decoding happens.
    if (limits.budget && !limits.budget->take(w, h)) {
        spdlog::error("Refusing the image {}: its {}x{} pixels would take {} bytes, {} are left of this run's budget "
                      "for pictures from outside the bundle",
                      path.string(), w, h, DecodeBudget::bytesFor(w, h), limits.budget->getRemaining());
        return std::nullopt;
    }
    std::optional<Image> image;
    // Only WebP takes the libwebp path; every other format the header accepted goes to SDL2_image,
    // which logs its own failures.
    if (header->getFormat() != ImageHeader::Format::Webp) {
        image = decodeWithSdlImage(bytes, path);
    } else if (image = decodeWebp(bytes); !image) {
        spdlog::warn("Could not decode the WebP image {}", path.string());
    }
    // A decoder that went by another size than the header's is not trusted either.
    if (image && sized && (image->getWidth() != w || image->getHeight() != h)) {
        spdlog::error("Refusing the image {}: it decoded to {}x{} pixels, not the {}x{} it claims", path.string(),
                      image->getWidth(), image->getHeight(), w, h);
        return std::nullopt;
    }
    return image;
}

std::optional<Image> Image::decodeWebp(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int w = 0;
    int h = 0;
    // WebPGetInfo reads the size from the bitstream, and validSize bounds it before the Image
    // allocates w*h*4 bytes.
    if (bytes.empty() || !WebPGetInfo(data, bytes.size(), &w, &h) || !validSize(w, h)) {
        return std::nullopt;
    }
    Image image(w, h);
    const int stride = image.getPitch();
    // Decodes straight into the image's buffer with a stride of w*4, so no second copy is made; a
    // 10x5 picture gives stride 40 and 200 bytes.
    if (!WebPDecodeRGBAInto(data, bytes.size(), image.data(), image.pixels.size(), stride)) {
        return std::nullopt;
    }
    return image;
}

std::optional<Image> Image::fromRgba(const std::uint8_t* source, int w, int h, int pitch)
{
    // A pitch below w*4 cannot hold a row; a larger pitch (padded rows) is allowed, and only w*4
    // bytes of each row are copied.
    if (source == nullptr || !validSize(w, h) || pitch < w * 4) {
        return std::nullopt;
    }
    Image image(w, h);
    for (int row = 0; row < h; ++row) {
        std::memcpy(image.data() + static_cast<std::size_t>(row) * image.getPitch(),
                    source + static_cast<std::size_t>(row) * pitch, static_cast<std::size_t>(w) * 4);
    }
    return image;
}

bool Image::savePng(const std::filesystem::path& path) const
{
    if (isEmpty()) {
        spdlog::warn("Not writing an empty image to {}", path.string());
        return false;
    }
    // The surface wraps the image's own buffer rather than a copy, so it is freed before this call
    // returns.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width, height, 32, getPitch(),
                                           SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface) {
        spdlog::warn("Could not write the PNG {}: {}", path.string(), SDL_GetError());
        return false;
    }
    // Opened here, not by SDL, which would follow a link at the name.
    const int fd = RegularFile::openForWriting(path, O_WRONLY | O_CREAT | O_TRUNC);
    // Once fdopen succeeds the FILE owns the descriptor; if fdopen fails, the descriptor is closed
    // here instead.
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file) {
        spdlog::warn("Could not write the PNG {}: {}", path.string(), std::strerror(errno));
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    // The stream closes the file whatever happens.
    if (IMG_SavePNG_RW(surface.get(), SDL_RWFromFP(file, SDL_TRUE), 1) != 0) {
        spdlog::warn("Could not write the PNG {}: {}", path.string(), IMG_GetError());
        return false;
    }
    return true;
}

Image Image::subImage(int x, int y, int w, int h) const
{
    // Both corners are clamped into the image, so the part is their intersection. For example,
    // x=-5 and w=20 in a 10-wide image give left 0 and right 10.
    const int left = std::clamp(x, 0, width);
    const int top = std::clamp(y, 0, height);
    const int right = std::clamp(x + std::max(0, w), 0, width);
    const int bottom = std::clamp(y + std::max(0, h), 0, height);
    // A zero width or height makes the constructor return an empty image whose height is 0, so no
    // row is copied.
    Image part(right - left, bottom - top);
    for (int row = 0; row < part.height; ++row) {
        std::memcpy(part.data() + static_cast<std::size_t>(row) * part.getPitch(),
                    data() + (static_cast<std::size_t>(top + row) * width + left) * 4,
                    static_cast<std::size_t>(part.getPitch()));
    }
    return part;
}

Image Image::reduced(int factor) const
{
    if (factor <= 1 || isEmpty()) {
        return *this;
    }
    // Rounding up keeps the partial blocks at the right and bottom edges; for example, 10x7
    // reduced by 4 gives 3x2.
    Image small((width + factor - 1) / factor, (height + factor - 1) / factor);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            std::uint64_t alpha = 0;
            std::array<std::uint64_t, 3> colour{0, 0, 0};
            int count = 0;
            // The loops stop at the image's edge, so an edge block may hold fewer than
            // factor*factor pixels; count records how many it holds.
            for (int row = y * factor; row < std::min(height, (y + 1) * factor); ++row) {
                for (int column = x * factor; column < std::min(width, (x + 1) * factor); ++column) {
                    const std::uint8_t* p = data() + (static_cast<std::size_t>(row) * width + column) * 4;
                    for (std::size_t channel = 0; channel < colour.size(); ++channel) {
                        // Colour is weighted by alpha. A pixel of red at alpha 128 beside a fully
                        // clear pixel gives r = (32640+64)/128 = 255, still full red.
                        colour[channel] += std::uint64_t{p[channel]} * p[3];
                    }
                    alpha += p[3];
                    ++count;
                }
            }
            std::uint8_t* to = small.data() + (static_cast<std::size_t>(y) * small.width + x) * 4;
            for (std::size_t channel = 0; channel < colour.size(); ++channel) {
                // Adding half the divisor rounds to the nearest value; a block with no alpha at
                // all gets colour 0.
                to[channel] = alpha == 0 ? 0 : static_cast<std::uint8_t>((colour[channel] + alpha / 2) / alpha);
            }
            // Alpha is the plain mean over the pixels actually in the block; for the example above
            // it is (128+1)/2 = 64.
            to[3] = static_cast<std::uint8_t>((alpha + static_cast<std::uint64_t>(count) / 2)
                                              / static_cast<std::uint64_t>(count));
        }
    }
    return small;
}

Color Image::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color::clear();
    }
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return Color::fromBytes(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    p[0] = Color::toByte(color.r);
    p[1] = Color::toByte(color.g);
    p[2] = Color::toByte(color.b);
    p[3] = Color::toByte(color.a);
}

void Image::fill(Color color)
{
    const std::uint8_t px[4] = {Color::toByte(color.r), Color::toByte(color.g), Color::toByte(color.b),
                                Color::toByte(color.a)};
    // Writes each 4-byte pixel in turn; on an empty image the buffer is empty and nothing is
    // written.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        std::memcpy(pixels.data() + i, px, 4);
    }
}

} // namespace quorvane
