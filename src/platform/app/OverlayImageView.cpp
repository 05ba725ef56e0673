/*
 * Shows a sprite inside an overlay view; placeImage repositions it whenever the mode, the scale
 * factor or the drawn size changes.
 */
#include "platform/app/OverlayImageView.h"

namespace quorvane {

std::shared_ptr<OverlayImageView> OverlayImageView::create(const std::string& file, const Rect& frame)
{
    auto view = std::make_shared<OverlayImageView>();
    view->setUserInteractionEnabled(false);
    view->image = Sprite::create(file);
    view->image->setAnchorPoint(Point{0.0, 0.0});
    view->addChild(view->image, -1);
    view->setFrame(frame);
    view->placeImage();
    return view;
}

void OverlayImageView::setContentMode(ContentMode mode)
{
    contentMode = mode;
    placeImage();
}

void OverlayImageView::setContentScaleFactor(double factor)
{
    // Zero or negative factors are ignored, which keeps the division in placeImage defined.
    if (factor > 0.0) {
        contentScaleFactor = factor;
        placeImage();
    }
}

void OverlayImageView::presentationSizeChanged()
{
    placeImage();
}

void OverlayImageView::placeImage()
{
    if (!image) {
        return;
    }
    const Size view = getPresentation().frame.size;
    const double shown = 1.0 / contentScaleFactor;
    // Picture is the sprite's size in points. A 200 by 100 pixel image at factor 2 is 100 by 50,
    // and in Top mode in a 300 by 200 view it sits at (100, 150).
    const Size picture{image->getContentSize().width * shown, image->getContentSize().height * shown};
    image->setScale(shown);
    // Engine y runs up from the view's bottom edge.
    switch (contentMode) {
    case ContentMode::ScaleToFill:
        // The per-axis scales replace the uniform one set above, so ScaleToFill ignores the
        // factor; an empty image keeps that uniform scale.
        if (image->getContentSize().width > 0.0 && image->getContentSize().height > 0.0) {
            image->setScaleX(view.width / image->getContentSize().width);
            image->setScaleY(view.height / image->getContentSize().height);
        }
        image->setPosition(Point{0.0, 0.0});
        break;
    case ContentMode::Top:
        image->setPosition(Point{(view.width - picture.width) / 2.0, view.height - picture.height});
        break;
    case ContentMode::Bottom:
        image->setPosition(Point{(view.width - picture.width) / 2.0, 0.0});
        break;
    case ContentMode::BottomLeft:
        image->setPosition(Point{0.0, 0.0});
        break;
    }
}

} // namespace quorvane
