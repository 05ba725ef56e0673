/*
 * Runs the parents' area as one layer: a background page, a back button and a tab strip. The
 * report and curriculum tabs show learner pages directly, while the printables, feedback and
 * contact tabs first pass a numeric parental gate. onEnter resolves the learner, builds the
 * background, then the buttons, which measure from it, and selects the starting tab a tick later;
 * with no learner it first pushes the chooser, once. Every page goes through replaceContent under
 * ContentTag, which records selectedTab. A passed gate sets hasClearedAgeGate, so later gated tabs
 * open at once for this layer's life.
 */
#include "parents/ParentScene.h"

#include <spdlog/spdlog.h>

#include "data/accounts/StudentFacade.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "data/util/DeviceRegionUtil.h"
#include "menus/SelectUserLayer.h"
#include "parents/BaseSkillView.h"
#include "parents/ContactUsParentView.h"
#include "parents/FeedbackParentView.h"
#include "parents/NumericParentalGateScene.h"
#include "parents/ParentalGateBuilder.h"
#include "parents/PrintablesLayer.h"
#include "parents/ReportParentView.h"
#include "parents/SkillFilterParentView.h"
#include "parents/TabbedPanel.h"
#include "platform/engine/Button.h"
#include "platform/engine/Director.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/foundation/Utf8.h"
#include "shell/startup/EventTracker.h"

namespace quorvane {

namespace {

// What each outward tab asks of the gate, what it logs and what it shows.
struct GatedTab {
    // Passed to the gate's setupWith as its first argument.
    const char* gateKey;
    const char* clearedAction;
    const char* failedAction;
    const char* tab;
};

// Contact us is shown under the subscribe tab, which only the India strip offers.
constexpr GatedTab kPrintables{"parentalGateForPrintables", "PrintablesClearedAgeGate", "PrintablesFailedAgeGate",
                               ParentScene::PrintablesTab};
constexpr GatedTab kFeedback{"parentalGateForFeedback", "FeedbackClearedAgeGate", "FeedbackFailedAgeGate",
                             ParentScene::SupportTab};
constexpr GatedTab kContactUs{"parentalGateForContactUs", "ContactUsClearedAgeGate", "ContactUsFailedAgeGate",
                              ParentScene::SubscribeTab};

void logParentEvent(const char* action, const std::optional<std::string>& label)
{
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(ParentScene::ParentCategory, action, label);
}

} // namespace

ParentScene::ParentScene() : QuorvaneActLayerBase(Color::white())
{}

std::shared_ptr<SceneNode> ParentScene::scene()
{
    // Opens on the report tab with the gate not yet passed.
    return sceneWithSelectedIndex(ReportTab);
}

std::shared_ptr<SceneNode> ParentScene::sceneWithSelectedIndex(const std::string& tab)
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<ParentScene>();
    layer->initialSelectedTab = tab;
    scene->addChild(layer);
    return scene;
}

std::shared_ptr<SceneNode> ParentScene::sceneWithPageShown(const std::string& tab)
{
    auto scene = sceneWithSelectedIndex(tab);
    // The layer is the scene's only child, so the front child is it. It starts with the gate
    // passed, so gated tabs show at once.
    if (auto layer = std::dynamic_pointer_cast<ParentScene>(scene->getChildren().front())) {
        layer->hasClearedAgeGate = true;
    }
    return scene;
}

void ParentScene::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    setUserInteractionEnabled(true);
    initializeStudentInformation();
    setupBackground();
    addMenuButtons();
    // On the next tick, once the strip is in the scene and its own enter has reset it.
    const auto layer = weakSelf<ParentScene>();
    runAction(Sequence::create({CallFunc::create(layer, [layer] {
        if (auto self = layer.lock()) {
            self->showView();
        }
    })}));
    logParentEvent(StartAction, std::string(UnknownLabel));
}

void ParentScene::onExit()
{
    logParentEvent(EndAction, std::string(UnknownLabel));
    // Cancels the delayed strip enable and drops the pending content change, so neither runs on a
    // layer that has left.
    RunLoop::getSharedInstance().cancelPreviousPerformRequests(weakSelf<ParentScene>());
    action.reset();
    removeChildByTag(ContentTag, true);
    removeChildByTag(TabbedPanel::Tag, true);
    backButton.reset();
    QuorvaneActLayerBase::onExit();
}

void ParentScene::initializeStudentInformation()
{
    StudentFacade& students = StudentFacade::getSharedInstance();
    // A learner chosen through "Change Learner" outlives the trip to the
    // chooser, unless the parent deleted that learner there.
    if (!studentLogin.empty()) {
        // A kept learner that still exists stays, and the session's learner is not consulted.
        if (students.fetchStudentByLogin(studentLogin)) {
            return;
        }
        spdlog::info("The learner {} shown in the parents' area is gone", Utf8::escapedForLog(studentLogin));
        studentLogin.clear();
        studentEntityId.reset();
    }
    const Session& session = Session::getSharedInstance();
    const auto login = session.getLoggedInStudentLogin();
    // A missing, empty or unknown session login leaves studentLogin empty. That makes showView ask
    // for a learner and the pages empty.
    if (!login || login->empty() || !students.fetchStudentByLogin(*login)) {
        spdlog::info("No learner to show in the parents' area");
        return;
    }
    studentLogin = *login;
    studentEntityId = session.getLoggedInStudentId();
}

void ParentScene::setupBackground()
{
    const Size view = getWinSize();
    // Removing by tag first lets setup run again on re-entry without stacking backgrounds.
    removeChildByTag(BackgroundSpriteTag, true);
    auto sprite = Sprite::create(BackgroundImage);
    const Size image = sprite->getContentSize();
    // The image is stretched to the full width and to BackgroundHeightShare of the height, then
    // centred at half its own height so its bottom edge lies at y = 0. Later layout reads
    // backgroundContentSize and backgroundPosition from here.
    if (image.width > 0.0 && image.height > 0.0) {
        sprite->setScaleX(view.width / image.width);
        sprite->setScaleY(BackgroundHeightShare * view.height / image.height);
    }
    backgroundContentSize = Size{image.width * sprite->getScaleX(), image.height * sprite->getScaleY()};
    backgroundPosition = Point{view.width / 2.0, backgroundContentSize.height / 2.0};
    sprite->setPosition(backgroundPosition);
    sprite->setTag(BackgroundSpriteTag);
    setBackground(sprite);
    addChild(sprite, BackgroundSpriteZ);
}

void ParentScene::addMenuButtons()
{
    const Size view = getWinSize();
    // The strip is the band above the background: a 768-high view with a 600-high background
    // leaves 168 points, and the back button goes at y = 684.
    const double stripHeight = view.height - backgroundPosition.y - backgroundContentSize.height / 2.0;
    const double unit = view.width / TabUnitDivisor;

    auto back = Button::create("", SpriteFrame::frameWithImageNamed(BackImage));
    const auto layer = weakSelf<ParentScene>();
    back->setCallback([layer](Button&) {
        if (auto self = layer.lock()) {
            self->handleExitButtonClicked();
        }
    });
    back->setPosition(Point{view.width / BackButtonXDivisor, view.height - stripHeight / 2.0});
    addChild(back, BackButtonZ);
    backButton = back;

    // Each tab's action reaches the layer weakly: the strip outlives no visit, but a press may land late.
    auto tabAction = [layer](void (ParentScene::*handler)(Button&)) {
        return [layer, handler](Button& button) {
            if (auto self = layer.lock()) {
                ((*self).*handler)(button);
            }
        };
    };
    const double topMargin = stripHeight / 3.0;
    TabbedPanelDetail detail;
    detail.tabDetails.emplace_back(TabImage, ReportTab, FirstTabMarginUnits * unit, topMargin,
                                   tabAction(&ParentScene::onReportTabClicked));
    detail.tabDetails.emplace_back(TabImage, CurriculumTab, unit, topMargin,
                                   tabAction(&ParentScene::onSkillFilterTabClicked));
    // The fourth tab depends on region: India gets the connect tab, which opens the subscribe
    // page; every other region gets printables.
    if (util::isIndia()) {
        detail.tabDetails.emplace_back(ConnectImage, SubscribeTab, unit, topMargin,
                                       tabAction(&ParentScene::onConnectTabClicked));
    } else {
        detail.tabDetails.emplace_back(TabImage, PrintablesTab, unit, topMargin,
                                       tabAction(&ParentScene::onPrintablesTabClicked));
    }
    detail.tabDetails.emplace_back(TabImage, SupportTab, unit, topMargin,
                                   tabAction(&ParentScene::onFeedbackTabClicked));
    // The tabs start at the back button's x plus half its width.
    detail.startPosition =
        Point{back->getPosition().x + back->getContentSize().width / 2.0, back->getPosition().y - topMargin};
    auto strip = TabbedPanel::create(detail);
    strip->setPosition(Point{0.0, 0.0});
    addChild(strip, TabStripZ);
}

void ParentScene::showView()
{
    // No learner left to show: the parent picks one, once; a cancelled
    // choice leaves the learner's pages empty rather than in error.
    if (studentLogin.empty() && !askedForLearner) {
        askedForLearner = true;
        spdlog::info("The parents' area asks for a learner");
        // The chooser is pushed with this layer as its delegate. No tab is selected until the
        // layer enters again and showView runs.
        Director::getSharedInstance().pushScene(
            SelectUserLayer::scene(weakSelf<ParentScene>(), std::nullopt, SelectUserLayer::ChangeLearnerTitle));
        return;
    }
    if (auto strip = getTabbedPanel()) {
        // Selects the tab set at creation, or, after a learner choice, the tab that was showing
        // before it.
        strip->setSelectedIndex(initialSelectedTab, true);
    }
}

std::shared_ptr<TabbedPanel> ParentScene::getTabbedPanel() const
{
    return std::dynamic_pointer_cast<TabbedPanel>(getChildByTag(TabbedPanel::Tag));
}

void ParentScene::onReportTabClicked(Button&)
{
    changeUngatedContent(ReportTab);
}

void ParentScene::onSkillFilterTabClicked(Button&)
{
    changeUngatedContent(CurriculumTab);
}

void ParentScene::changeUngatedContent(const std::string& tab)
{
    // Only the last tapped tab loads: a tap within the delay stops the earlier pending change.
    if (action) {
        stopAction(action);
    }
    const auto layer = weakSelf<ParentScene>();
    action =
        runAction(Sequence::create({DelayTime::create(ContentChangeDelaySeconds), CallFunc::create(layer, [layer, tab] {
                                        if (auto self = layer.lock()) {
                                            // Cleared before the page is built, marking that no
                                            // change is pending.
                                            self->action.reset();
                                            self->replaceContent(self->makeUngatedPage(tab), tab);
                                        }
                                    })}));
}

void ParentScene::replaceContent(std::shared_ptr<Node> content, const std::string& tab)
{
    // Every page, gated or not, replaces the one under ContentTag, and selectedTab follows it.
    // actualEnableTabbedPanel and studentSelected read that value.
    removeChildByTag(ContentTag, true);
    selectedTab = tab;
    content->setTag(ContentTag);
    addChild(std::move(content), ContentZ);
}

std::shared_ptr<Node> ParentScene::makeUngatedPage(const std::string& tab) const
{
    // Without a learner, and for any tab other than report or curriculum, the page is an empty
    // node the size of the background.
    if (studentLogin.empty()) {
        auto page = Node::create();
        page->setContentSize(backgroundContentSize);
        return page;
    }
    if (tab == ReportTab) {
        auto report =
            ReportParentView::create(studentEntityId, studentLogin, backgroundPosition, backgroundContentSize, false);
        report->setScrollAreaBottom(listsBottom());
        return report;
    }
    if (tab == CurriculumTab) {
        auto filter = SkillFilterParentView::create(studentEntityId, studentLogin, backgroundPosition,
                                                    backgroundContentSize, false);
        filter->setScrollAreaBottom(listsBottom());
        return filter;
    }
    auto page = Node::create();
    page->setContentSize(backgroundContentSize);
    return page;
}

double ParentScene::listsBottom() const
{
    const Size view = getWinSize();
    // setupBackground puts the page's bottom at y = 0. The result is view height minus the card's
    // bottom (CardBottomMarginShare of the page height), minus ListGap scaled by view height over
    // ReferenceViewHeight: a distance measured down from the top.
    const double pageBottom = backgroundPosition.y - backgroundContentSize.height / 2.0;
    const double cardBottom = pageBottom + CardBottomMarginShare * backgroundContentSize.height;
    return view.height - cardBottom - ListGap * view.height / ReferenceViewHeight;
}

void ParentScene::onPrintablesTabClicked(Button&)
{
    openGatedPage(GatedPage::Printables);
}

void ParentScene::onFeedbackTabClicked(Button&)
{
    openGatedPage(GatedPage::Feedback);
}

void ParentScene::onConnectTabClicked(Button&)
{
    openGatedPage(GatedPage::ContactUs);
}

namespace {
const GatedTab& gatedTab(int page)
{
    // Indexed by the page's numeric value, so this order must match GatedPage: printables,
    // feedback, contact us.
    static const GatedTab* const tabs[] = {&kPrintables, &kFeedback, &kContactUs};
    return *tabs[page];
}
} // namespace

void ParentScene::openGatedPage(GatedPage page)
{
    const GatedTab& tab = gatedTab(static_cast<int>(page));
    // Once the gate is passed during this layer's life, gated tabs log a clearance and show
    // without a gate.
    if (hasClearedAgeGate) {
        logParentEvent(tab.clearedAction, std::nullopt);
        showGatedPage(page);
        return;
    }
    Node* scene = getParent();
    // The gate is added to the scene, not the layer, so a layer with no parent opens nothing.
    if (scene == nullptr) {
        return;
    }
    const ParentalGateBuilder& builder = ParentalGateBuilder::sharedInstance();
    // Printables and feedback both use the feedback gate; contact us has its own.
    auto gate =
        page == GatedPage::ContactUs ? builder.getParentalGateForContactUs() : builder.getParentalGateForFeedback();
    // The layer, strip and back button stop taking touches while the gate is up.
    disableTouches();
    const auto layer = weakSelf<ParentScene>();
    const std::weak_ptr<NumericParentalGateScene> weakGate = gate;
    gate->setupWith(
        tab.gateKey,
        [layer, weakGate, page, &tab](const std::string&) {
            auto self = layer.lock();
            auto shown = weakGate.lock();
            if (!self || !shown) {
                return;
            }
            logParentEvent(tab.clearedAction, std::nullopt);
            self->onParentGateFinished(*shown);
            self->showGatedPage(page);
            self->enableTabbedPanel();
            self->hasClearedAgeGate = true;
        },
        [layer, weakGate, &tab] {
            auto self = layer.lock();
            auto shown = weakGate.lock();
            if (!self || !shown) {
                return;
            }
            logParentEvent(tab.failedAction, std::nullopt);
            self->onParentGateFinished(*shown);
            self->enableTabbedPanel();
        },
        [layer] {
            if (auto self = layer.lock()) {
                self->onBeginShowParentalGate();
            }
        });
    // GateZ places the gate over this layer within the scene.
    scene->addChild(gate, ParentalGate::GateZ);
}

void ParentScene::showGatedPage(GatedPage page)
{
    switch (page) {
    case GatedPage::Printables:
        actualShowPrintablesAfterAgeGate();
        break;
    case GatedPage::Feedback:
        actualShowFeedbackAfterAgeGate();
        break;
    case GatedPage::ContactUs:
        actualShowContactUsAfterAgeGate();
        break;
    }
}

void ParentScene::actualShowPrintablesAfterAgeGate()
{
    replaceContent(PrintablesLayer::create(backgroundContentSize), PrintablesTab);
}

void ParentScene::actualShowFeedbackAfterAgeGate()
{
    replaceContent(FeedbackParentView::create(backgroundContentSize), SupportTab);
}

void ParentScene::actualShowContactUsAfterAgeGate()
{
    replaceContent(ContactUsParentView::create(backgroundContentSize), SubscribeTab);
}

// The layer, the strip and the back button are switched together.
void ParentScene::setTouches(bool enabled)
{
    setUserInteractionEnabled(enabled);
    if (auto strip = getTabbedPanel()) {
        strip->setUserInteractionEnabled(enabled);
    }
    if (backButton) {
        backButton->setEnabled(enabled);
    }
}

void ParentScene::disableTouches()
{
    setTouches(false);
}

void ParentScene::enableTouches()
{
    setTouches(true);
}

void ParentScene::onBeginShowParentalGate()
{
    // The skill pages' overlay views lie above every engine node, the gate too.
    if (auto page = std::dynamic_pointer_cast<BaseSkillView>(getChildByTag(ContentTag))) {
        page->onHideNativeControls();
    }
}

void ParentScene::onParentGateFinished(ParentalGate& gate)
{
    // The base handles the gate itself first; then the overlay views hidden in
    // onBeginShowParentalGate come back.
    QuorvaneActLayerBase::onParentGateFinished(gate);
    if (auto page = std::dynamic_pointer_cast<BaseSkillView>(getChildByTag(ContentTag))) {
        page->onShowNativeControls();
    }
    // The way out comes back with the layer; the strip waits for its own 0.4 s.
    if (backButton) {
        backButton->setEnabled(true);
    }
}

void ParentScene::enableTabbedPanel()
{
    const auto layer = weakSelf<ParentScene>();
    // Waits StripEnableDelaySeconds on the run loop; onExit cancels the wait.
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        layer,
        [layer] {
            if (auto self = layer.lock()) {
                self->actualEnableTabbedPanel();
            }
        },
        StripEnableDelaySeconds);
}

void ParentScene::actualEnableTabbedPanel()
{
    // After a closed gate this selects the page shown before it, which the strip had already left.
    if (auto strip = getTabbedPanel()) {
        strip->setSelectedIndex(selectedTab, false);
    }
}

void ParentScene::studentSelected(const Student& student, bool)
{
    // A learner without a login leaves studentLogin empty, so the pages stay empty. The tab
    // showing now is reopened when the layer enters again.
    studentLogin = student.login().value_or("");
    studentEntityId = student.entityId();
    initialSelectedTab = selectedTab;
    // A later loss of this learner asks again.
    askedForLearner = false;
}

bool ParentScene::studentSelectionCanceled()
{
    return true;
}

} // namespace quorvane
