/*
 * Flashes the impact icon on the frame's character after the frame's delay and plays a thud.
 * executeFor schedules a delayed callback on the character. That callback calls showImpact, which
 * positions and raises the icon, shows it and then fades it, and ends the frame through
 * exitIfDone. Without an icon, showImpact only waits the same time on the scene before exitIfDone.
 */
#include "story/executors/ShowImpactAnimationExecutor.h"

#include <spdlog/spdlog.h>

#include "characters/Character.h"
#include "characters/GameController.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeOut.h"
#include "platform/engine/actions/Sequence.h"
#include "story/StoryScene.h"
#include "story/frames/BattleFrameData.h"

namespace quorvane {

// Without a character or a scene, the frame ends on the next tick and the scene data passes
// through unchanged. A missing "inSeconds" only warns; the delay comes from
// BattleFrameData::duration.
std::shared_ptr<SceneData> ShowImpactAnimationExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                                   const FrameData& frameData,
                                                                   std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    auto character = getCharacter();
    if (!character || !scene) {
        endOnNextTick();
        return getSceneData();
    }
    if (frameData.find(BattleFrameData::InSecondsKey) == nullptr) {
        spdlog::warn("{} without \"inSeconds\" flashes at once", frameData.getType());
    }
    const double delay = BattleFrameData(frameData).duration();
    // The delay runs on the character: if it leaves the stage first, there is
    // no flash and no thud.
    auto icon = scene->getChildByTag(GameController::ImpactIconTag);
    // The icon is looked up now, before the delay, and captured by the callback.
    auto self = this->self<ShowImpactAnimationExecutor>();
    const std::weak_ptr<Character> weakCharacter = character;
    character->runAction(Sequence::create({
        DelayTime::create(delay),
        CallFunc::create([self, icon, weakCharacter] {
            // The icon is shown only if the character still exists, while the thud needs only the
            // scene.
            if (auto hit = weakCharacter.lock()) {
                self->showImpact(icon, hit);
            }
            if (auto storyScene = self->getScene()) {
                storyScene->playSound(ThudSound);
            }
        }),
    }));
    return getSceneData();
}

// The no-icon branch waits ShownSeconds on the scene so the frame ends at about the same time as
// with an icon.
void ShowImpactAnimationExecutor::showImpact(const std::shared_ptr<Node>& icon,
                                             const std::shared_ptr<Character>& character)
{
    auto self = this->self<ShowImpactAnimationExecutor>();
    if (!icon) {
        // Nothing to flash: the frame still lasts as long.
        if (auto scene = getScene()) {
            scene->runAction(
                Sequence::create({DelayTime::create(ShownSeconds), CallFunc::create([self] { self->exitIfDone(); })}));
        }
        return;
    }
    position(icon, character);
    if (auto parent = icon->getParent()) {
        // Raised to IconZ (999), above the props that setup adds at z 100.
        parent->reorderChild(icon.get(), IconZ);
    }
    icon->setOpacity(1.0);
    // The icon stays visible for 0.1 s, fades over 0.001 s, and then the frame may end.
    icon->runAction(Sequence::create({DelayTime::create(ShownSeconds), FadeOut::create(FadeSeconds),
                                      CallFunc::create([self] { self->exitIfDone(); })}));
}

// Example: a 140x280 box places the icon 40 right and 200 up from the ground point. A view 1000
// wide and an icon 50 wide give scale 2, so the icon is 100 wide. A zero width skips scaling.
void ShowImpactAnimationExecutor::position(const std::shared_ptr<Node>& icon,
                                           const std::shared_ptr<Character>& character)
{
    const Point ground = character->getGroundPosition();
    const Size box = boxOf(*character);
    icon->setPosition(Point{ground.x + box.width / SideDivisor, ground.y + box.height / RiseDivisor});
    if (const double width = icon->getContentSize().width; width > 0.0) {
        icon->setScale(getWinSize().width / IconWidthDivisor / width);
    }
}

} // namespace quorvane
