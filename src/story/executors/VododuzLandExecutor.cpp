/*
 * Replaces the scene's first-created land row with two new sprites matched to its scale and
 * position: a row with a hole, always shown, and the middle piece, shown only when the frame's
 * showFiller flag reads true. The original row sprite is hidden, not removed. The new sprites are
 * added to the scene at LandZ under fixed tags.
 */
#include "story/executors/VododuzLandExecutor.h"

#include "characters/land/LandGrid.h"
#include "characters/land/LandRow.h"
#include "platform/engine/Sprite.h"
#include "story/StoryScene.h"
#include "story/frames/FrameValue.h"

namespace quorvane {

std::shared_ptr<SceneData> VododuzLandExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                           const FrameData& frameData,
                                                           std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    auto land = scene ? scene->getLand() : nullptr;
    auto row = land ? land->getFirstCreatedLand() : nullptr;
    auto sprite = row ? row->getSprite() : nullptr;
    // Without a scene, land, first row or row sprite, nothing is placed and the frame does
    // nothing.
    if (!sprite) {
        return getSceneData();
    }
    sprite->setVisible(false);
    const json::value* filler = frameData.find(ShowFillerKey);
    // An absent key means no filler; a present one follows FrameValue's loose rules, so "yes" or 1
    // also shows it.
    const bool showFiller = filler != nullptr && FrameValue::toBool(*filler);
    const auto place = [&sprite, &scene](const char* image, std::int64_t tag, bool visible) {
        auto piece = Sprite::create(image);
        piece->setScaleX(sprite->getScaleX());
        piece->setScaleY(sprite->getScaleY());
        piece->setPosition(sprite->getPosition());
        piece->setVisible(visible);
        scene->addChild(piece, LandZ, tag);
    };
    place(RowWithHoleImage, RowWithHoleTag, true);
    place(MiddlePieceImage, MiddlePieceTag, showFiller);
    return getSceneData();
}

} // namespace quorvane
