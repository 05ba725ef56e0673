#pragma once
// A picture in the overlay views, stretched to the view or placed unscaled at
// its top, bottom or bottom-left. Owned by its superview.
#include <memory>
#include <string>

#include "platform/app/OverlayView.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

class OverlayImageView : public OverlayView {
public:
    enum class ContentMode { ScaleToFill, Top, Bottom, BottomLeft };

    // The picture of a bundle file; the view takes no touches, as pictures do not.
    static std::shared_ptr<OverlayImageView> create(const std::string& file, const Rect& frame = Rect{});

    ContentMode getContentMode() const { return contentMode; }
    void setContentMode(ContentMode mode);
    const std::shared_ptr<Sprite>& getImageSprite() const { return image; }
    // Pixels of the picture per point on screen in the unscaled modes: art
    // drawn at twice the size shows at half its pixel size with 2.
    double getContentScaleFactor() const { return contentScaleFactor; }
    void setContentScaleFactor(double factor);

protected:
    void presentationSizeChanged() override;

private:
    void placeImage();

    std::shared_ptr<Sprite> image;
    ContentMode contentMode = ContentMode::ScaleToFill;
    double contentScaleFactor = 1.0;
};

} // namespace quorvane
