#include "parents/ParentsRegistration.h"

#include "data/services/ParentalGateFactory.h"
#include "parents/AccordionDemoLayer.h"
#include "parents/GradeView.h"
#include "parents/NumericParentalGateScene.h"
#include "parents/ParentScene.h"
#include "parents/ParentalGateBuilder.h"
#include "parents/ParentalGateDemoLayer.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/widgets/GradeSelectorFactory.h"

namespace quorvane {

void ParentsRegistration::registerAll()
{
    ParentalGateFactory::install([]() -> std::shared_ptr<ParentalGate> {
        return ParentalGateBuilder::sharedInstance().getDefaultParentalGate();
    });
    GradeSelectorFactory::install([](std::shared_ptr<OverlayView> view, const Point& offset, int gradeEntityId) {
        auto selector = GradeView::create(std::move(view), offset, std::optional<int>(gradeEntityId));
        const std::weak_ptr<GradeView> weak = selector;
        return GradeSelectorFactory::GradeSelector{selector, [weak] {
                                                       auto shown = weak.lock();
                                                       const auto& control = shown ? shown->getGradeButtons() : nullptr;
                                                       return control ? control->getSelectedSegmentIndex() : -1;
                                                   }};
    });
    ScreenRegistry& registry = ScreenRegistry::getSharedInstance();
    registry.registerScreen(ParentalGateDemoLayer::ScreenName, &ParentalGateDemoLayer::scene);
    registry.registerScreen(AccordionDemoLayer::ScreenName, &AccordionDemoLayer::scene);
    registry.registerScreen(ParentScene::ScreenName, [] { return ParentScene::scene(); });
    for (const char* tab : {ParentScene::ReportTab, ParentScene::CurriculumTab, ParentScene::PrintablesTab,
                            ParentScene::SubscribeTab, ParentScene::SupportTab}) {
        registry.registerScreen(std::string(ParentScene::ScreenName) + ParentScene::TabSeparator + tab,
                                [tab] { return ParentScene::sceneWithSelectedIndex(tab); });
    }
}

} // namespace quorvane
