#pragma once
// A texture that nodes are drawn into off screen (through the director's back
// end), shown by the node itself as a sprite centred on its position; its
// picture can be read back as an image or saved as PNG.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/engine/Image.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

class RenderTexture : public Node {
public:
    // A texture of the size in points, clear at first.
    static std::shared_ptr<RenderTexture> create(double widthPoints, double heightPoints);
    RenderTexture();

    // Starts drawing into the texture, cleared to `color` (begin() keeps what
    // is there). False when there is no back end or a pass is already open.
    bool beginWithClear(const Color& color);
    bool begin();
    // Draws the node (placed as it is in the world) into the texture.
    void visitNode(Node& node);
    // Ends the pass: the sprite shows the new picture.
    void end();
    // Clears the texture to a colour.
    void clear(const Color& color);

    std::shared_ptr<Sprite> getSprite() const { return sprite; }
    // A copy of the current picture.
    std::optional<Image> newImage() const;
    bool saveToFile(const std::filesystem::path& path) const;

private:
    bool open(const Color& clearColor, bool keepContent);

    std::shared_ptr<Sprite> sprite;
    Size pixelSize;
    bool drawing = false;
};

} // namespace quorvane
