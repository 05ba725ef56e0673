/*
 * Renders an RGBA picture into a one-page PDF with cairo and publishes it under the requested
 * name. The pixels are copied premultiplied into a cairo image surface. Cairo then streams the PDF
 * into a sibling .partial file through writePdfBytes, and the shared PdfOutput records whether
 * every write succeeded. Only if drawing, finishing and writing all succeeded is the partial file
 * renamed over the target; otherwise it is removed.
 */
#include "platform/engine/PdfWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <spdlog/spdlog.h>

#include "platform/foundation/RegularFile.h"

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
        // Rows are addressed by cairo's stride, which may be wider than the width times four.
        auto* row = reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < picture.getWidth(); ++x) {
            const std::uint8_t* pixel = source + static_cast<std::ptrdiff_t>(x) * kChannels;
            const unsigned alpha = pixel[3];
            // Rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            const auto premultiply = [alpha](unsigned channel) { return (channel * alpha + kByteMax / 2) / kByteMax; };
            row[x] =
                (alpha << 24) | (premultiply(pixel[0]) << 16) | (premultiply(pixel[1]) << 8) | premultiply(pixel[2]);
        }
    }
}
struct PdfOutput {
    int fd;
    bool good;
};

// Cairo's stream callback must consume all length bytes or report failure, so short writes are
// retried from where they stopped.
cairo_status_t writePdfBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* output = static_cast<PdfOutput*>(closure);
    for (unsigned int done = 0; output->good && done < length;) {
        const ssize_t wrote = ::write(output->fd, data + done, length - done);
        // An interrupted write is retried without counting as a failure.
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        // A zero-byte write also counts as failure and ends the loop; once good is false, every
        // later call fails at once.
        output->good = wrote > 0;
        done += output->good ? static_cast<unsigned int>(wrote) : 0;
    }
    return output->good ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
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
    // The surface is flushed before its memory is written directly and marked dirty afterwards, as
    // cairo requires for direct pixel access.
    cairo_surface_flush(image);
    copyPremultiplied(picture, cairo_image_surface_get_data(image), cairo_image_surface_get_stride(image));
    cairo_surface_mark_dirty(image);

    std::filesystem::path partial = path;
    partial += ".partial";
    // Opened here, not by cairo, which would follow a link at the name.
    const int fd = RegularFile::openForWriting(partial, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) {
        spdlog::error("Could not write the page {}: {}", path.string(), std::strerror(errno));
        cairo_surface_destroy(image);
        return false;
    }
    PdfOutput output{fd, true};
    cairo_surface_t* pdf =
        cairo_pdf_surface_create_for_stream(writePdfBytes, &output, pagePoints.width, pagePoints.height);
    cairo_t* cr = cairo_create(pdf);
    // Maps picture pixels onto the page: a 1240-pixel-wide picture on a 595-point page is scaled
    // by 595 / 1240, so the image covers the page exactly on each axis.
    cairo_scale(cr, pagePoints.width / picture.getWidth(), pagePoints.height / picture.getHeight());
    cairo_set_source_surface(cr, image, 0.0, 0.0);
    cairo_paint(cr);
    cairo_show_page(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishing pushes the rest of the PDF through writePdfBytes, so output.good is read only
    // after it.
    cairo_surface_finish(pdf);
    const bool written = drawn && cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS && output.good;
    cairo_surface_destroy(pdf);
    cairo_surface_destroy(image);
    ::close(fd);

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
