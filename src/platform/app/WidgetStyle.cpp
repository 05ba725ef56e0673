/*
 * Computes the widget scale as window height over 768; a non-positive height yields 1.
 */
#include "platform/app/WidgetStyle.h"

#include "platform/engine/Director.h"

namespace quorvane {

double WidgetStyle::viewScale()
{
    const double height = Director::getSharedInstance().getWinSize().height;
    return height > 0.0 ? height / kReferenceViewHeight : 1.0;
}

} // namespace quorvane
