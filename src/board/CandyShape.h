#pragma once
// The shape of a candy picture as its art draws it
// (content/art/ui/activities/math/vortlemenu/candies): the area inside its
// white rim, in the picture's own units (128 a side, y down), and the
// largest scale at which a sum's box, centred on the picture, lies wholly
// inside it. A sum sized by the picture's width alone crossed the rim of the
// narrow purple egg. Plain values, one per picture name; the board asks.
#include <string>

#include "platform/engine/Point.h"
#include "platform/engine/Size.h"

namespace quorvane {

class CandyShape {
public:
    // A picture's side in the units of its art.
    static constexpr double kPictureUnits = 128.0;
    // Every shape is kept this far inside its rim's inner edge, so the soft
    // edge of the rim as drawn never meets the text.
    static constexpr double kRimMargin = 2.0;

    // Each outline is given by its centre and half sizes (the rim's inner
    // edge), a rounded box also by its corner radius, a dome (a gumdrop) as
    // the ellipse of its curve cut by its flat foot at `bottom`.
    enum class Outline { Ellipse, RoundedBox, Dome };

    // The shape of a picture of the board's candies; an unknown name gets a
    // small centred box inside any of them.
    static const CandyShape& of(const std::string& pictureName);

    // Whether the point (picture units, y down) lies inside the rim, by the margin.
    bool contains(const Point& point) const;
    // The largest scale, at most `limit`, at which a box of `size` (picture
    // units at scale 1) centred on the picture lies inside the rim.
    double fitScale(const Size& size, double limit) const;

    Outline outline = Outline::RoundedBox;
    Point centre{kPictureUnits / 2.0, kPictureUnits / 2.0};
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    double cornerRadius = 0.0;
    double bottom = kPictureUnits;
};

} // namespace quorvane
