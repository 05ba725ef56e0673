/*
 * Runs the first-run flow as one layer. On entry it either resumes with the session's logged-in
 * learner or embeds the learner chooser, acting as that chooser's delegate. A chosen learner
 * starts a session and drops the chooser, and the e-mail capture layer is added unless a usable
 * address is stored. Every way out goes through actualEndAndExit, which slides the layer off and
 * then tells the host.
 */
#include "parents/IntroLayer.h"

#include "configuration/AppConfiguration.h"
#include "configuration/ConfigurationKeys.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "menus/SelectUserLayer.h"
#include "parents/EmailCaptureLayer.h"
#include "parents/OnboardingEmailCaptureStrategy.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/FadeOut.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"
#include "shell/startup/EventTracker.h"

namespace quorvane {

std::shared_ptr<IntroLayer> IntroLayer::create(std::function<void()> onHelpLayerExit)
{
    auto layer = std::make_shared<IntroLayer>();
    layer->onHelpLayerExit = std::move(onHelpLayerExit);
    return layer;
}

std::shared_ptr<SceneNode> IntroLayer::scene()
{
    auto scene = SceneNode::create();
    scene->addChild(create(nullptr));
    return scene;
}

IntroLayer::IntroLayer() : QuorvaneLayerBase(Color::clear())
{}

void IntroLayer::onEnter()
{
    QuorvaneLayerBase::onEnter();
    std::shared_ptr<Student> student;
    // The login is looked up only when some learner exists. A stored login whose learner is gone
    // yields no learner, so the chooser is shown.
    if (StudentFacade::getSharedInstance().count() >= 1) {
        if (const auto login = Session::getSharedInstance().getLoggedInStudentLogin()) {
            student = StudentFacade::getSharedInstance().fetchStudentByLogin(*login);
        }
    }
    if (student) {
        // A known learner skips the chooser and goes straight to the address check, as if just
        // chosen.
        studentSelected(*student, false);
    } else {
        showUserLayer();
    }
    setUserInteractionEnabled(true);
}

void IntroLayer::showUserLayer()
{
    setPosition(Point{});
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(kAnalyticsCategory, kUserFormAction, std::nullopt);
    // The delegate is held weakly; z 101 draws the chooser above the layer's other children.
    auto chooser = SelectUserLayer::buildLayerWithDelegate(weakSelf<IntroLayer>(), kChooserTitle);
    chooser->setEmbedded(true);
    chooser->setTag(kChooserTag);
    addChild(chooser, kChooserZ);
}

void IntroLayer::studentSelected(const Student& student, bool)
{
    Session::getSharedInstance().beginSessionFor(student);
    EventTracker& tracker = EventTracker::defaultTracker();
    tracker.logAnalyticsEventWithCategory(kAnalyticsCategory, kCreateStudentAction, std::nullopt);
    removeChildByTag(kChooserTag, true);
    tracker.logMoveToStage(kCaptureStage);
    // The removal marker of a parent who unsubscribed counts as no address.
    const std::string email = configuration::AppConfiguration::getInstance().getUserEmail();
    if (!email.empty() && email != configuration::ConfigurationKeys::emailRemoved) {
        actualEndAndExit();
        return;
    }
    auto strategy = std::make_unique<OnboardingEmailCaptureStrategy>();
    if (!strategy->isReady()) {
        actualEndAndExit();
        return;
    }
    auto capture = EmailCaptureLayer::create(std::move(strategy));
    const double width = capture->getContentSize().width;
    // Fits the capture layer to the window width: a 512-wide layer on a 1024-wide window gets
    // scale 2. A zero width leaves it unscaled.
    if (width > 0.0) {
        capture->setScale(getWinSize().width / width);
    }
    capture->setPosition(Point{});
    const auto layer = weakSelf<IntroLayer>();
    // The done callback holds the layer weakly, so a capture step finishing after the layer is
    // gone does nothing.
    capture->setOnDone([layer] {
        if (auto self = layer.lock()) {
            self->actualEndAndExit();
        }
    });
    capture->setTag(kCaptureTag);
    addChild(capture, kCaptureZ);
}

bool IntroLayer::studentSelectionCanceled()
{
    return true;
}

void IntroLayer::actualEndAndExit()
{
    // A finished capture, a known address and a not-ready strategy all end here. The flag stops a
    // second call from starting another slide or calling the host twice.
    if (leaving) {
        return;
    }
    leaving = true;
    removeEmailCaptureControls();
    const auto layer = weakSelf<IntroLayer>();
    // Over 0.25 s the layer moves to x = -3 window widths (-3072 on a 1024-wide window) while
    // fading. Only then is the host told and the layer removed.
    runAction(
        Sequence::create({Spawn::create({MoveTo::create(kLeaveSeconds, Point{kLeaveWidths * getWinSize().width, 0.0}),
                                         FadeOut::create(kLeaveSeconds)}),
                          CallFunc::create(layer, [layer] {
                              auto self = layer.lock();
                              if (!self) {
                                  return;
                              }
                              if (self->onHelpLayerExit) {
                                  self->onHelpLayerExit();
                              }
                              self->removeFromParentAndCleanup(true);
                          })}));
}

void IntroLayer::removeEmailCaptureControls()
{
    if (auto capture = std::dynamic_pointer_cast<EmailCaptureLayer>(getChildByTag(kCaptureTag))) {
        capture->removeUIViewControls();
    }
}

} // namespace quorvane
