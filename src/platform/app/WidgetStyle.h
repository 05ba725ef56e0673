#pragma once
// The look the framework's widgets share: fonts, colours and the scale that
// sizes them for the view. The fonts cover many scripts, since widgets show
// learners' names and whatever a user types. Screens override a widget's
// font or colours where they need another look.
#include "platform/engine/Color.h"

namespace quorvane {

class WidgetStyle {
public:
    static constexpr const char* kFont = "DejaVu Sans";
    static constexpr const char* kBoldFont = "DejaVu Sans:Bold";

    // The view height that widget sizes are written for (a tablet's).
    static constexpr double kReferenceViewHeight = 768.0;

    static constexpr Color kTextColor{0.13, 0.14, 0.20, 1.0};
    static constexpr Color kSecondaryTextColor{0.30, 0.32, 0.38, 1.0};
    static constexpr Color kPlaceholderColor{0.58, 0.60, 0.64, 1.0};
    // Deep enough that white on it, and it on the light buttons beside it,
    // read at 4.5:1 or more (5.8:1 and 4.8:1).
    static constexpr Color kAccentColor{0.04, 0.40, 0.72, 1.0};
    static constexpr Color kAccentPressedColor{0.03, 0.30, 0.56, 1.0};
    static constexpr Color kPanelColor{0.98, 0.98, 0.99, 1.0};
    static constexpr Color kBorderColor{0.72, 0.74, 0.78, 1.0};
    static constexpr Color kSwitchOnColor{0.30, 0.78, 0.40, 1.0};
    static constexpr Color kSwitchOffColor{0.86, 0.87, 0.89, 1.0};

    // Widget sizes are multiplied by this: the view height over the reference height.
    static double viewScale();
};

} // namespace quorvane
