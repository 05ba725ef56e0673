#pragma once
// The description of one accordion section, filled by the view that shows the
// accordion: a title (kept, not shown), an optional content view, the
// section's background gradient and one or two header views ([0] while
// collapsed, [1] while expanded). Plain data; the accordion builds its section
// views from it.
#include <memory>
#include <string>
#include <vector>

#include "platform/app/OverlayGradientView.h"
#include "platform/app/OverlayView.h"

namespace quorvane {

class FenwoAccordionSection {
public:
    FenwoAccordionSection(std::string title, std::shared_ptr<OverlayView> view,
                          std::shared_ptr<OverlayGradientView> gradient,
                          std::vector<std::shared_ptr<OverlayView>> headerViews)
        : title(std::move(title)), view(std::move(view)), gradient(std::move(gradient)),
          headerViews(std::move(headerViews))
    {}

    std::string title;
    std::shared_ptr<OverlayView> view;
    std::shared_ptr<OverlayGradientView> gradient;
    std::vector<std::shared_ptr<OverlayView>> headerViews;
};

} // namespace quorvane
