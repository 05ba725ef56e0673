#pragma once
// A flat two-stop gradient, top colour to bottom colour, as the background
// layer of an overlay view (put it first among the subviews). It takes no
// touches. Owned by its superview.
#include <memory>

#include "platform/app/OverlayView.h"
#include "platform/engine/LayerGradient.h"

namespace quorvane {

class OverlayGradientView : public OverlayView {
public:
    static std::shared_ptr<OverlayGradientView> create(const Color& top, const Color& bottom,
                                                       const Rect& frame = Rect{});

    const Color& getTopColor() const { return top; }
    const Color& getBottomColor() const { return bottom; }
    void setColors(const Color& topColor, const Color& bottomColor);

protected:
    void presentationSizeChanged() override;

private:
    std::shared_ptr<LayerGradient> gradient;
    Color top;
    Color bottom;
};

} // namespace quorvane
