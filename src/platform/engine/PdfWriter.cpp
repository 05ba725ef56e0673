#include "platform/engine/PdfWriter.h"

#include <cstdint>
#include <system_error>

#include <cairo-pdf.h>
#include <cairo.h>
#include <spdlog/spdlog.h>

namespace quorvane {

namespace {
constexpr int kChannels = 4;
constexpr unsigned kByteMax = 255;

// Cairo's pixels are premultiplied and native-endian 32-bit words (0xAARRGGBB);
// ours are straight RGBA bytes.
void copyPremultiplied(const Image& picture, unsigned char* target, int stride)
{
    for (int y = 0; y < picture.getHeight(); ++y) {
        const std::uint8_t* source = picture.data() + static_cast<std::ptrdiff_t>(y) * picture.getPitch();
        auto* row = reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < picture.getWidth(); ++x) {
            const std::uint8_t* pixel = source + static_cast<std::ptrdiff_t>(x) * kChannels;
            const unsigned alpha = pixel[3];
            const auto premultiply = [alpha](unsigned channel) { return (channel * alpha + kByteMax / 2) / kByteMax; };
            row[x] =
                (alpha << 24) | (premultiply(pixel[0]) << 16) | (premultiply(pixel[1]) << 8) | premultiply(pixel[2]);
        }
    }
}
} // namespace

bool PdfWriter::writePage(const Image& picture, const Size& pagePoints, const std::filesystem::path& path)
{
    if (picture.isEmpty() || pagePoints.width <= 0.0 || pagePoints.height <= 0.0) {
        return false;
    }
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.getWidth(), picture.getHeight());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return false;
    }
    cairo_surface_flush(image);
    copyPremultiplied(picture, cairo_image_surface_get_data(image), cairo_image_surface_get_stride(image));
    cairo_surface_mark_dirty(image);

    std::filesystem::path partial = path;
    partial += ".partial";
    cairo_surface_t* pdf = cairo_pdf_surface_create(partial.c_str(), pagePoints.width, pagePoints.height);
    cairo_t* cr = cairo_create(pdf);
    cairo_scale(cr, pagePoints.width / picture.getWidth(), pagePoints.height / picture.getHeight());
    cairo_set_source_surface(cr, image, 0.0, 0.0);
    cairo_paint(cr);
    cairo_show_page(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    const bool written = drawn && cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    cairo_surface_destroy(image);

    std::error_code error;
    if (!written) {
        spdlog::error("Could not write the page {}", path.string());
        std::filesystem::remove(partial, error);
        return false;
    }
    std::filesystem::rename(partial, path, error);
    if (error) {
        spdlog::error("Could not move the page into place at {}: {}", path.string(), error.message());
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

} // namespace quorvane
