#include "shell/widgets/TextPlate.h"

#include "platform/app/WidgetShapes.h"
#include "platform/engine/Label.h"

namespace quorvane {

void TextPlate::fit(Label& label)
{
    label.removeChildByTag(Tag);
    const Size text = label.getContentSize();
    if (text.isEmpty()) {
        return;
    }
    const double side = label.getFontSize() * SidePadding;
    const double top = label.getFontSize() * TopPadding;
    const Size box{text.width + 2.0 * side, text.height + 2.0 * top};
    // Half the height rounds the ends fully, like the pill buttons of the art.
    auto plate = WidgetShapes::roundedRectSprite(box, box.height / 2.0,
                                                 Color::fromBytes(ColorBytes[0], ColorBytes[1], ColorBytes[2]));
    plate->setOpacity(Opacity);
    plate->setPosition(Point{-side, -top});
    // Below zero: drawn before the text it carries.
    label.addChild(plate, -1, Tag);
}

} // namespace quorvane
