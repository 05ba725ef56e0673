/*
 * Builds the post-login review screen as a one-layer scene. It stretches its own background before
 * the shared screen setup runs and places the "Go!" button in the top-right. The button pops the
 * scene and then notifies the weakly held delegate.
 */
#include "parents/SkillFilterStudentLoginView.h"

#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"

namespace quorvane {

std::shared_ptr<SceneNode> SkillFilterStudentLoginView::scene(std::weak_ptr<SkillFilterDoneDelegate> delegate)
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<SkillFilterStudentLoginView>();
    layer->setName(ScreenName);
    // Held weakly, so this screen does not keep the delegate alive.
    layer->setDelegate(std::move(delegate));
    scene->addChild(layer);
    return scene;
}

void SkillFilterStudentLoginView::onEnter()
{
    // Set before the base onEnter, which then adds the title and filter over it.
    setupBackground(BackgroundImage, BackgroundModeStretch);
    SkillFilterStudentScreen::onEnter();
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

Point SkillFilterStudentLoginView::addButton()
{
    // The button stands at 11/12 of the width, one fifteenth of the height below the top: on
    // 1024x768 that is (938.67, 716.8).
    constexpr double kXShare = 11.0 / 12.0;
    constexpr double kTopDivisor = 15.0;
    const Size view = getWinSize();
    const Point at{view.width * kXShare, view.height - view.height / kTopDivisor};
    setupOkButton(at);
    // Returned so the base class puts the title at the same height.
    return at;
}

} // namespace quorvane
