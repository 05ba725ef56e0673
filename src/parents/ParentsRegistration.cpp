/*
 * Installs the parents' area into shared slots and the screen registry at start-up. registerAll
 * fills the gate and grade-selector factories, then runs the e-mail, outward-page and skill-filter
 * steps, then registers the demo screens and the area itself. The area is registered under its own
 * name and once per tab, for example "ParentScene:Report". Each installed callback builds new
 * objects when it is called. Callbacks that return a query hold the view only weakly, so a freed
 * view makes the query fall back instead of being kept alive.
 */
#include "parents/ParentsRegistration.h"

#include <spdlog/spdlog.h>

#include "board/MultiPlayerResultLayer.h"
#include "board/VortleScene.h"
#include "data/services/ParentalGateFactory.h"
#include "menus/DefaultResultLayer.h"
#include "menus/Home.h"
#include "parents/AccordionDemoLayer.h"
#include "parents/ContactUsParentView.h"
#include "parents/EmailAddressCheck.h"
#include "parents/EmailReportSender.h"
#include "parents/EmailSubscriptionManager.h"
#include "parents/FeedbackParentView.h"
#include "parents/GradeView.h"
#include "parents/IntroLayer.h"
#include "parents/NumericParentalGateScene.h"
#include "parents/ParentScene.h"
#include "parents/ParentalGateBuilder.h"
#include "parents/ParentalGateDemoLayer.h"
#include "parents/PrintablesLayer.h"
#include "parents/ReportPreviewLayer.h"
#include "parents/SkillFilterStudentLoginView.h"
#include "parents/SkillResultModeScene.h"
#include "parents/SkillSummaryFilterView.h"
#include "platform/engine/SceneNode.h"
#include "shell/screens/ConvertWebpToPng.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/startup/LaunchHooks.h"
#include "shell/widgets/GradeSelectorFactory.h"

namespace quorvane {

void ParentsRegistration::registerAll()
{
    // Every request gets a new numeric gate, returned as its ParentalGate base.
    ParentalGateFactory::slot.install([]() -> std::shared_ptr<ParentalGate> {
        return ParentalGateBuilder::sharedInstance().getDefaultParentalGate();
    });
    // The selector comes paired with a query. It returns -1 when the view has been freed or has no
    // grade buttons, and otherwise the buttons' selected segment index.
    GradeSelectorFactory::slot.install([](std::shared_ptr<OverlayView> view, const Point& offset, int gradeEntityId) {
        auto selector = GradeView::create(std::move(view), offset, std::optional<int>(gradeEntityId));
        const std::weak_ptr<GradeView> weak = selector;
        return GradeSelectorFactory::GradeSelector{selector, [weak] {
                                                       auto shown = weak.lock();
                                                       const auto& control = shown ? shown->getGradeButtons() : nullptr;
                                                       return control ? control->getSelectedSegmentIndex() : -1;
                                                   }};
    });
    registerEmailReports();
    registerOutwardPages();
    registerSkillFilters();
    auto& registry = ScreenRegistry::registry;
    registry.add(ParentalGateDemoLayer::ScreenName, &ParentalGateDemoLayer::scene);
    registry.add(AccordionDemoLayer::ScreenName, &AccordionDemoLayer::scene);
    registry.add(ReportPreviewLayer::ScreenName, &ReportPreviewLayer::scene);
    registry.add(ParentScene::ScreenName, [] { return ParentScene::scene(); });
    // Makes five names such as "ParentScene:Curriculum". Each lambda copies the tab pointer, which
    // points to a string literal and so stays valid after the loop ends.
    for (const char* tab : {ParentScene::ReportTab, ParentScene::CurriculumTab, ParentScene::PrintablesTab,
                            ParentScene::SubscribeTab, ParentScene::SupportTab}) {
        registry.add(std::string(ParentScene::ScreenName) + ParentScene::TabSeparator + tab,
                     [tab] { return ParentScene::sceneWithSelectedIndex(tab); });
    }
}

void ParentsRegistration::registerOutwardPages()
{
    auto& registry = ScreenRegistry::registry;
    // Each page on its tab of the area, the gate already passed.
    registry.add(PrintablesLayer::ScreenName,
                 [] { return ParentScene::sceneWithPageShown(ParentScene::PrintablesTab); });
    // The feedback page opens on the Support tab and the contact page on the Subscribe tab, not on
    // tabs named after the pages.
    registry.add(FeedbackParentView::ScreenName,
                 [] { return ParentScene::sceneWithPageShown(ParentScene::SupportTab); });
    registry.add(ContactUsParentView::ScreenName,
                 [] { return ParentScene::sceneWithPageShown(ParentScene::SubscribeTab); });
    registry.add(IntroLayer::ScreenName, &IntroLayer::scene);
    // The home screen's contact line names the address the Support page does.
    Home::supportAddress.install(&FeedbackParentView::supportAddress);
    // The install screen's first-run flow is a new IntroLayer, with the caller's onExit moved into
    // it unchanged.
    ConvertWebpToPng::firstRunFlowFactory.install(
        [](std::function<void()> onExit) -> std::shared_ptr<Node> { return IntroLayer::create(std::move(onExit)); });
}

void ParentsRegistration::registerSkillFilters()
{
    // The board gets a summary view plus a callback that animates it in. If the view has been
    // freed, the callback does nothing.
    VortleScene::skillFilterMaker.install(
        [](std::int32_t studentId, const std::string& login, const Point& position, const Size& size) {
            auto summary = SkillSummaryFilterView::create(studentId, login, position, size, true);
            const std::weak_ptr<SkillSummaryFilterView> weak = summary;
            return VortleScene::SkillFilter{summary, [weak] {
                                                if (auto shown = weak.lock()) {
                                                    shown->animateIn(true);
                                                }
                                            }};
        });
    auto& registry = ScreenRegistry::registry;
    registry.add(SkillFilterStudentLoginView::ScreenName, [] { return SkillFilterStudentLoginView::scene({}); });
    // The summary's own screen, which nothing in the game opens.
    registry.add(SkillResultModeScene::ScreenName, [] { return SkillResultModeScene::scene(); });
    // A practice board that opens its summary as it starts.
    registry.add(SkillSummaryFilterView::ScreenName, [] {
        // practiceScreen may return null, and the board child may be missing or of another type.
        // In either case the scene is returned as it is, without the summary opening at start.
        auto scene = VortleScene::practiceScreen();
        const auto board = scene
            ? std::dynamic_pointer_cast<VortleScene>(scene->getChildByTag(GameController::BoardLayerTag))
            : nullptr;
        if (board) {
            board->setShowSkillFilterOnStart(true);
        }
        return scene;
    });
}

void ParentsRegistration::registerEmailReports()
{
    // The weekly run at launch and on the two result screens, never forced.
    const auto sendWeekly = [](bool forced) { EmailReportSender().sendReports(forced); };
    // Both result screens share one lambda; their flag goes straight to sendReports, and each call
    // uses a new EmailReportSender.
    DefaultResultLayer::reportSender.install(sendWeekly);
    MultiPlayerResultLayer::reportSender.install(sendWeekly);
    LaunchHooks& hooks = LaunchHooks::shared();
    // At launch the reports are always sent with forced set to false.
    hooks.sendProgressReports.install([] { EmailReportSender().sendReports(false); });
    hooks.subscribePendingUsers.install([] { EmailSubscriptionManager::defaultManager().subscribePendingUsers(); });
    // The address a sibling app shared, at launch: any text another program
    // wrote. One that is no address is skipped with its reason; the text
    // itself stays out of the log, as every address does.
    hooks.subscribeUser.install([](const std::string& email, bool offers) {
        // Any refusal other than None stops here, before the manager sees the address. The warning
        // logs only the length (for example "17 bytes") and the reason.
        const auto refusal = EmailAddressCheck::refusal(email);
        if (refusal != EmailAddressCheck::Refusal::None) {
            spdlog::warn("The address shared by a sibling app ({} bytes) is not signed up: {}", email.size(),
                         EmailAddressCheck::describe(refusal));
            return;
        }
        EmailSubscriptionManager::defaultManager().adoptSharedAddress(email, offers);
    });
    hooks.unSubscribeUser.install([](const EmailSubscriptions& subscriptions) {
        // The whole subscriptions value is passed to the manager, which decides which addresses to
        // forget.
        EmailSubscriptionManager::defaultManager().forgetRemovedAddress(subscriptions);
    });
}

} // namespace quorvane
