/*
 * Builds the review scene shown after login: scene() wraps one view that holds its delegate
 * weakly. onEnter draws the stretched background, the "Go!" button and a title naming the
 * logged-in learner, then logs the analytics event and the stage. The dismiss handler pops the
 * scene first and only then calls the delegate, so the delegate acts with the review screen
 * already gone.
 */
#include "menus/SkillFilterStudentLoginView.h"

#include <optional>

#include "data/settings/Session.h"
#include "menus/SkillFilterDoneDelegate.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "shell/media/FontUtil.h"
#include "shell/startup/EventTracker.h"

namespace quorvane {

std::shared_ptr<SceneNode> SkillFilterStudentLoginView::scene(std::weak_ptr<SkillFilterDoneDelegate> delegate)
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<SkillFilterStudentLoginView>();
    layer->setName(ScreenName);
    layer->setDelegate(std::move(delegate));
    scene->addChild(layer);
    return scene;
}

void SkillFilterStudentLoginView::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    setUserInteractionEnabled(true);
    showView();
    EventTracker& tracker = EventTracker::defaultTracker();
    tracker.logAnalyticsEventWithCategory(EventCategory, EventAction, std::nullopt);
    tracker.logMoveToStage(StageName);
}

void SkillFilterStudentLoginView::_dismissButtonClicked_(Node*)
{
    // Held across the pop, which empties this screen.
    auto told = delegate.lock();
    Director::getSharedInstance().popScene();
    if (told) {
        told->skillFilterDone();
    }
}

void SkillFilterStudentLoginView::showView()
{
    setupBackground(BackgroundImage, BackgroundModeStretch);
    const Size view = getWinSize();
    // The button sits eleven twelfths across and a fifteenth of the height below the top, and the
    // title takes the same y; on a 1024 by 768 view that is (938.67, 716.8).
    const Point at{view.width * 11.0 / 12.0, view.height - view.height / 15.0};
    setupOkButton(at);
    std::string title = TitleFormat;
    // Fills the format's "%@" with the logged-in learner's first name, or with nothing when there
    // is no name.
    title.replace(title.find("%@"), 2, Session::getSharedInstance().getLoggedInStudentFirstName().value_or(""));
    auto label = Label::create(title, FontUtil::headerFont(), FontUtil::largeFontSize());
    label->setName(TitleName);
    label->setColor(Color::fromBytes(255, 255, 255));
    label->setPosition(Point{view.width / 2.0, at.y});
    addChild(label, TitleZ);
}

} // namespace quorvane
