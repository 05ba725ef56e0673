#include "platform/app/TextLayout.h"

#include "platform/engine/Label.h"

namespace quorvane {

void TextLayout::wrapWithin(Label& label, double maxWidth)
{
    const double natural = Label::measure(label.getString(), label.getFontName(), label.getFontSize()).width;
    label.setMaxLineWidth(natural > maxWidth ? maxWidth : 0.0);
}

} // namespace quorvane
