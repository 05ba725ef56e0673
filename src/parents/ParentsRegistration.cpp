#include "parents/ParentsRegistration.h"

#include "data/services/ParentalGateFactory.h"
#include "parents/AccordionDemoLayer.h"
#include "parents/NumericParentalGateScene.h"
#include "parents/ParentalGateBuilder.h"
#include "parents/ParentalGateDemoLayer.h"
#include "shell/screens/ScreenRegistry.h"

namespace quorvane {

void ParentsRegistration::registerAll()
{
    ParentalGateFactory::install([]() -> std::shared_ptr<ParentalGate> {
        return ParentalGateBuilder::sharedInstance().getDefaultParentalGate();
    });
    ScreenRegistry& registry = ScreenRegistry::getSharedInstance();
    registry.registerScreen(ParentalGateDemoLayer::ScreenName, &ParentalGateDemoLayer::scene);
    registry.registerScreen(AccordionDemoLayer::ScreenName, &AccordionDemoLayer::scene);
}

} // namespace quorvane
