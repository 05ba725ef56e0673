/*
 * Registers two screens by name at start-up: the cross-promotion scene, built on each request with
 * this game's app code and the shared NWCallback instance, and the competition scene's factory.
 */
#include "promotions/PromotionsRegistration.h"

#include "analytics/NWCallback.h"
#include "promotions/CompetitionLayer.h"
#include "promotions/CrossPromotionLayer_Apple.h"
#include "shell/screens/ScreenRegistry.h"

namespace quorvane {

void PromotionsRegistration::registerAll()
{
    ScreenRegistry::registry.add(CrossPromotionLayer_Apple::ScreenName,
                                 [] { return CrossPromotionLayer_Apple::scene(kAppCode, NWCallback::getInstance()); });
    ScreenRegistry::registry.add(CompetitionLayer::ScreenName, &CompetitionLayer::scene);
}

} // namespace quorvane
