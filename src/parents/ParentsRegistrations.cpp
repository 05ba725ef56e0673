/*
 * Installs the parental-gate factory, which returns a new default numeric gate on each call, and
 * registers the gate and accordion demo screens under their ScreenName in the shared registry.
 */
#include "parents/ParentsRegistrations.h"

#include "data/ParentalGateFactory.h"
#include "parents/AccordionDemoLayer.h"
#include "parents/NumericParentalGateScene.h"
#include "parents/ParentalGateBuilder.h"
#include "parents/ParentalGateDemoLayer.h"
#include "shell/ScreenRegistry.h"

namespace quorvane {

void registerParents()
{
    ParentalGateFactory::install(
        []() -> std::shared_ptr<ParentalGate> { return ParentalGateBuilder::sharedInstance().getDefaultParentalGate(); });
    ScreenRegistry& registry = ScreenRegistry::getSharedInstance();
    registry.registerScreen(ParentalGateDemoLayer::ScreenName, &ParentalGateDemoLayer::scene);
    registry.registerScreen(AccordionDemoLayer::ScreenName, &AccordionDemoLayer::scene);
}

} // namespace quorvane
