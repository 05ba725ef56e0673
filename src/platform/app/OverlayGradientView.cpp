/*
 * Backs an overlay view with a gradient layer that is kept at the view's drawn size.
 */
#include "platform/app/OverlayGradientView.h"

namespace quorvane {

std::shared_ptr<OverlayGradientView> OverlayGradientView::create(const Color& top, const Color& bottom,
                                                                 const Rect& frame)
{
    auto view = std::make_shared<OverlayGradientView>();
    view->setUserInteractionEnabled(false);
    view->gradient = LayerGradient::create(top, bottom, Point{0.0, -1.0});
    view->addChild(view->gradient, -1);
    // setColors writes into the gradient, so it can run only after the layer exists.
    view->setColors(top, bottom);
    view->setFrame(frame);
    return view;
}

void OverlayGradientView::setColors(const Color& topColor, const Color& bottomColor)
{
    top = topColor;
    bottom = bottomColor;
    gradient->setStartColor(top);
    gradient->setEndColor(bottom);
}

void OverlayGradientView::presentationSizeChanged()
{
    // The gradient follows the presentation rather than the model, so it grows and shrinks along
    // with an animated frame.
    gradient->setContentSize(getPresentation().frame.size);
}

} // namespace quorvane
