/*
 * Builds the demo screens' land as a square grid added at the layer's origin. It also adds an
 * impact sprite, fully transparent, under the fixed impact z and tag, so attacks can find it and
 * flash it.
 */
#include "characters/QuietGameController.h"

#include "characters/land/LandGrid.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

std::shared_ptr<LandGrid> QuietGameController::addDemoLand(int gridSize, const std::string& world,
                                                           const std::string& impactImage)
{
    auto land = std::make_shared<LandGrid>(gridSize, gridSize, topOverhead(), bottomOverhead(), false, world,
                                           static_cast<float>(gridSize));
    land->addToParent(*this, 0, 0, gridSize);
    auto impact = Sprite::create(impactImage);
    impact->setOpacity(0.0);
    addChild(impact, ImpactIconZ, ImpactIconTag);
    return land;
}

} // namespace quorvane
