/*
 * Holds a texture's pixels and a serial number taken from one shared atomic counter. It also
 * caches an opacity answer worked out once, and one back end copy tied to the token of the back
 * end that made it.
 */
#include "platform/engine/Texture2D.h"

#include <atomic>

namespace quorvane {

std::shared_ptr<Texture2D> Texture2D::create(Image image, double contentScale)
{
    auto texture = std::make_shared<Texture2D>();
    texture->image = std::move(image);
    // A zero or negative scale falls back to 1, so getContentSize never divides by zero.
    texture->contentScale = contentScale > 0.0 ? contentScale : 1.0;
    return texture;
}

std::uint64_t Texture2D::nextSerial()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Size Texture2D::getContentSize() const
{
    return {image.getWidth() / contentScale, image.getHeight() / contentScale};
}

bool Texture2D::isOpaque() const
{
    if (!opaque) {
        // An empty image counts as not opaque; the scan reads the fourth byte of each pixel as
        // alpha and stops at the first one below 255.
        bool all = !image.isEmpty();
        for (int y = 0; all && y < image.getHeight(); ++y) {
            const std::uint8_t* row = image.data() + static_cast<std::size_t>(y) * image.getPitch();
            for (int x = 0; x < image.getWidth(); ++x) {
                if (row[x * 4 + 3] != 255) {
                    all = false;
                    break;
                }
            }
        }
        opaque = all;
    }
    return *opaque;
}

std::shared_ptr<void> Texture2D::getBackendHandle(const std::shared_ptr<void>& owner) const
{
    const auto current = handleOwner.lock();
    if (!current || current != owner) {
        return nullptr;
    }
    return handle;
}

void Texture2D::setBackendHandle(const std::shared_ptr<void>& owner, std::shared_ptr<void> newHandle) const
{
    handle.reset();
    handleOwner = owner;
    handle = std::move(newHandle);
}

} // namespace quorvane
