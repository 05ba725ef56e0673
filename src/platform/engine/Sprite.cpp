#include "platform/engine/Sprite.h"

#include "platform/engine/Renderer.h"
#include "platform/engine/TextureCache.h"

namespace quorvane {

std::shared_ptr<Sprite> Sprite::create()
{
    return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file)
{
    auto sprite = create();
    sprite->setTexture(TextureCache::getSharedInstance().addImage(file));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture2D> texture, Rect rect)
{
    auto sprite = create();
    sprite->setTexture(std::move(texture));
    if (!rect.size.isEmpty()) {
        sprite->setTextureRect(rect);
    }
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame)
{
    auto sprite = create();
    sprite->setSpriteFrame(std::move(frame));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name)
{
    return createWithSpriteFrame(SpriteFrame::frameWithImageNamed(name));
}

Sprite::Sprite()
{
    setAnchorPoint(Point{0.5, 0.5});
}

void Sprite::setTexture(std::shared_ptr<Texture2D> newTexture)
{
    texture = std::move(newTexture);
    spriteFrame.reset();
    setTextureRect(texture ? Rect{Point{}, texture->getContentSize()} : Rect{});
}

void Sprite::setTextureRect(const Rect& rect)
{
    textureRect = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame)
{
    if (!frame) {
        setTexture(nullptr);
        return;
    }
    texture = frame->getTexture();
    setTextureRect(frame->getRect());
    spriteFrame = std::move(frame);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
                  const Color& displayedColor)
{
    if (!texture || textureRect.size.isEmpty()) {
        return;
    }
    const double scale = texture->getContentScale();
    const Rect source{textureRect.origin * scale, textureRect.size * scale};
    renderer.drawTexture(*texture, source, Rect{Point{}, getContentSize()}, nodeToTarget,
                         displayedColor.withAlpha(displayedOpacity), blendMode, isFlipX(), isFlipY());
}

} // namespace quorvane
