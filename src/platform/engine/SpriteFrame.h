#pragma once
// A rectangle of a texture that a sprite shows: the whole image of a file or
// one picture of an atlas. Kept by the sprite frame cache under a name.
#include <memory>
#include <string>

#include "platform/engine/Rect.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

class SpriteFrame {
public:
    // The frame of `rect` (points) of the texture; a zero rect means the whole texture.
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture2D> texture, Rect rect = {});
    // The frame registered under the name, else the whole image of that file
    // (through the texture cache); nullptr when neither exists.
    static std::shared_ptr<SpriteFrame> frameWithImageNamed(const std::string& name);

    const std::shared_ptr<Texture2D>& getTexture() const { return texture; }
    const Rect& getRect() const { return rect; }
    // The size the frame stands for (its rectangle's size; untrimmed).
    Size getOriginalSize() const { return rect.size; }

private:
    std::shared_ptr<Texture2D> texture;
    Rect rect;
};

} // namespace quorvane
