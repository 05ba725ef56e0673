/*
 * Holds a tab's settings and derives the selected picture's file name from the normal one.
 */
#include "parents/TabDetail.h"

#include <utility>

namespace quorvane {

TabDetail::TabDetail(std::string normalImage, std::string text, double margin, double selectedTopMargin,
                     TouchSelector touchSelector)
    : normalImage(std::move(normalImage)), text(std::move(text)), margin(margin), selectedTopMargin(selectedTopMargin),
      touchSelector(std::move(touchSelector))
{}

std::string TabDetail::getSelectedImage() const
{
    static constexpr const char* kSelectedSuffix = "-selected.png";
    const auto dot = normalImage.rfind('.');
    const auto slash = normalImage.rfind('/');
    // A dot counts as an extension only when it comes after the last slash: "tabs.v2/tab" gives
    // "tabs.v2/tab-selected.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? normalImage.substr(0, dot) : normalImage) + kSelectedSuffix;
}

} // namespace quorvane
