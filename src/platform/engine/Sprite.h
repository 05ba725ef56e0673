#pragma once
// A node that shows a rectangle of a texture: a picture from a file (through
// the texture cache, so each file is read once), a texture made at run time
// or a sprite frame. A file that cannot be loaded gives an empty sprite
// (nothing drawn, zero size), never a crash.
#include <memory>
#include <string>

#include "platform/engine/BlendMode.h"
#include "platform/engine/Node.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

class Sprite : public Node {
public:
    static std::shared_ptr<Sprite> create();
    static std::shared_ptr<Sprite> create(const std::string& file);
    // `rect` in points; a zero rect shows the whole texture.
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture2D> texture, Rect rect = {});
    static std::shared_ptr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    // The frame registered under the name, else the file of that name.
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);
    Sprite();

    const std::shared_ptr<Texture2D>& getTexture() const { return texture; }
    bool hasTexture() const { return texture != nullptr; }
    // Shows the whole texture (nullptr empties the sprite).
    void setTexture(std::shared_ptr<Texture2D> newTexture);
    // The shown part of the texture, in points; also the content size.
    const Rect& getTextureRect() const { return textureRect; }
    void setTextureRect(const Rect& rect);
    std::shared_ptr<SpriteFrame> getSpriteFrame() const { return spriteFrame; }
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    BlendMode getBlendMode() const { return blendMode; }
    void setBlendMode(BlendMode mode) { blendMode = mode; }

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
              const Color& displayedColor) override;

private:
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<SpriteFrame> spriteFrame;
    Rect textureRect;
    BlendMode blendMode = BlendMode::Normal;
};

} // namespace quorvane
