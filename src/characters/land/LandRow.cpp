/*
 * Creates a strip's sprite from its image and scales it to span 5.8 cells. It stacks the sprite by
 * row index from the bottom, flips it when inverted, and reports its drawn height.
 */
#include "characters/land/LandRow.h"

#include <cmath>

#include "platform/engine/Sprite.h"

namespace quorvane {

void LandRow::createAndAddToParent(Node& parent, int cellWidth, int cellHeight, float x, float y, int index,
                                   bool isInvertedRow, int rows)
{
    sprite = Sprite::create(rowImagePath);
    const double imageWidth = sprite->getContentSize().width;
    // Example: cellWidth 167 and a 1000-wide image give a scale of 968.6 / 1000 = 0.9686. An image
    // with no width keeps scale 1.
    const double scale = imageWidth > 0.0 ? cellWidth * WidthInCells / imageWidth : 1.0;
    sprite->setScale(scale);
    // Row 0 of a 6-row grid sits 5 cell heights above y, and the last row sits at y.
    sprite->setPosition(Point{x, static_cast<double>((rows - index - 1) * cellHeight) + y});
    inverted = isInvertedRow;
    if (inverted) {
        sprite->setScaleY(-sprite->getScaleY());
    }
    parent.addChild(sprite, StripZ);
}

double LandRow::getHeight() const
{
    // Taking the absolute scale keeps the height positive for a flipped strip.
    return sprite ? sprite->getContentSize().height * std::abs(sprite->getScaleY()) : 0.0;
}

} // namespace quorvane
