/*
 * Makes sprite frames over textures and looks them up by name. On a miss it loads the image and
 * caches a frame covering it.
 */
#include "platform/engine/SpriteFrame.h"

#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"

namespace quorvane {

std::shared_ptr<SpriteFrame> SpriteFrame::create(std::shared_ptr<Texture2D> texture, Rect rect)
{
    if (!texture) {
        return nullptr;
    }
    auto frame = std::make_shared<SpriteFrame>();
    // An empty rect means the whole texture.
    if (rect.size.isEmpty()) {
        rect = Rect{Point{}, texture->getContentSize()};
    }
    frame->texture = std::move(texture);
    frame->rect = rect;
    return frame;
}

std::shared_ptr<SpriteFrame> SpriteFrame::frameWithImageNamed(const std::string& name)
{
    if (auto frame = SpriteFrameCache::getSharedInstance().spriteFrameByName(name)) {
        return frame;
    }
    auto texture = TextureCache::getSharedInstance().addImage(name);
    if (!texture) {
        return nullptr;
    }
    // Registered under the image name, so later lookups find it in the frame cache.
    auto frame = create(texture);
    SpriteFrameCache::getSharedInstance().addSpriteFrame(frame, name);
    return frame;
}

} // namespace quorvane
