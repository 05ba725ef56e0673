#pragma once
// The look shared by every section of an accordion. Only the header style
// (where the arrow goes), the divider colour, the arrow's visibility and the
// sticky headers are read; the other fields are kept for the callers that set
// them. Plain data, shared by the accordion and its section views.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/app/WidgetStyle.h"
#include "platform/engine/Color.h"

namespace quorvane {

class FenwoAccordionSectionStyle {
public:
    // Header styles: the arrow at the left, at the bottom centre, at the right.
    static constexpr std::uint64_t HeaderStyleArrowLeft = 0;
    static constexpr std::uint64_t HeaderStyleArrowBottom = 1;
    static constexpr std::uint64_t HeaderStyleArrowRight = 2;

    // The arrow's colour, the divider colour while none is set.
    Color getArrowColor() const { return arrowColor.value_or(dividerColor); }

    double headerHeight = 30.0;
    std::string headerTitleLabelFont = WidgetStyle::kFont;
    double headerTitleLabelFontSize = 14.0;
    Color headerTitleLabelTextColor = Color::black();
    Color headerTitleLabelHighlightedTextColor{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1.0};
    std::uint64_t headerStyle = HeaderStyleArrowRight;
    Color headerBackgroundColor{0.0, 0.0, 0.0, 0.0};
    Color backgroundColor{0.0, 0.0, 0.0, 0.0};
    Color dividerColor{2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1.0};
    bool arrowVisible = true;
    bool stickyHeaders = true;
    std::optional<Color> arrowColor;
};

} // namespace quorvane
