#pragma once
// An image ready to be drawn: the pixels, the content scale (pixels per
// point) and, once a back end has drawn it, that back end's own copy. Shared
// by the texture cache and every sprite, frame and particle system using it.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine/Image.h"
#include "platform/engine/Size.h"

namespace quorvane {

class Texture2D {
public:
    static std::shared_ptr<Texture2D> create(Image image, double contentScale = 1.0);

    const Image& getImage() const { return image; }
    int getPixelsWide() const { return image.getWidth(); }
    int getPixelsHigh() const { return image.getHeight(); }
    double getContentScale() const { return contentScale; }
    // The size in points.
    Size getContentSize() const;
    // A number no other texture of this run has: a texture's pixels never
    // change, so drawing code may tell pictures apart by it.
    std::uint64_t getSerial() const { return serial; }
    // Whether every pixel is fully opaque (worked out on the first question).
    bool isOpaque() const;

    // The back end's copy of the pixels, kept while `owner` (a token of the
    // back end that made it) lives; nullptr when it was made by another one.
    std::shared_ptr<void> getBackendHandle(const std::shared_ptr<void>& owner) const;
    void setBackendHandle(const std::shared_ptr<void>& owner, std::shared_ptr<void> handle) const;

private:
    static std::uint64_t nextSerial();

    Image image;
    double contentScale = 1.0;
    std::uint64_t serial = nextSerial();
    mutable std::optional<bool> opaque;
    mutable std::weak_ptr<void> handleOwner;
    mutable std::shared_ptr<void> handle;
};

} // namespace quorvane
