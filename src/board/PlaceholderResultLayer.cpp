#include "board/PlaceholderResultLayer.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "board/GameBoardDetail.h"
#include "board/VortleScene.h"
#include "data/model/Scene.h"
#include "data/model/StudentScene.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "shell/media/FontUtil.h"

namespace quorvane {

PlaceholderResultLayer::PlaceholderResultLayer() : QuorvaneLayerBase(Color::black().withAlpha(DimAlpha))
{
    setName(ClassName);
}

void PlaceholderResultLayer::setupWith(const std::string& name, const std::shared_ptr<GameBoardDetail>& record)
{
    sceneName = name;
    detail = record;
    const Size& view = getWinSize();
    setContentSize(view);
    // Without a record the count shows 0.
    const int eaten = detail ? detail->candiesEaten() : 0;
    const int fontSize = QuorvaneUtil::getSharedInstance().unitToFontSize(FontUnits);
    auto label = Label::create(fmt::format(fmt::runtime(CandiesFormat), eaten), FontUtil::headerFont(), fontSize);
    label->setPosition(Point{view.width * 0.5, view.height * 0.5});
    addChild(label);
    setUserInteractionEnabled(true);
}

bool PlaceholderResultLayer::touchBegan(Touch&, const TouchEvent&)
{
    moveToNextScreen();
    return true;
}

void PlaceholderResultLayer::moveToNextScreen()
{
    // Only the first tap moves on; any later taps before the scene changes do nothing.
    if (movedOn) {
        return;
    }
    movedOn = true;
    // A missing record looks up student 0 and replays in practice mode.
    const std::int32_t studentId = detail ? detail->studentId().value_or(0) : 0;
    const int mode = detail ? detail->mode() : GameBoardDetail::ModePractice;
    const auto row = StudentScene::findFor(studentId, sceneName);
    const auto story = row ? row->scene() : nullptr;
    const std::string rowName = story ? story->name().value_or("") : "";
    // A complete row goes on only when an ender is registered; otherwise the level is played
    // again.
    if (row && row->isComplete() && VortleScene::storySceneEnder) {
        VortleScene::storySceneEnder(rowName);
        return;
    }
    Director::getSharedInstance().replaceScene(
        VortleScene::scene(rowName.empty() ? std::string(VortleScene::ScreenName) : rowName, mode));
}

} // namespace quorvane
