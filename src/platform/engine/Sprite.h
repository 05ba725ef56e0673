#pragma once
// A node that shows a rectangle of a texture: a picture from a file (through
// the texture cache, so each file is read once), a texture made at run time
// or a sprite frame. A file that cannot be loaded gives an empty sprite
// (nothing drawn, zero size), never a crash.
//
// Instead of its rectangle a sprite can draw a triangle list over its
// texture (a mesh), given once with initializeTriangleVertices().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/BlendMode.h"
#include "platform/engine/Node.h"
#include "platform/engine/RenderVertex.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

class Sprite : public Node {
public:
    // One mesh vertex: position in node space (x, y; z and w unused), texture
    // coordinates 0..1 (u, v; the second pair unused) and a colour that
    // modulates the texture (0..1). Twelve floats, as mesh data is laid out.
    struct TriangleVertex {
        float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
        float u = 0.0f, v = 0.0f;
        float u2 = 0.0f, v2 = 0.0f;
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    };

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
    void setBlendMode(BlendMode mode);

    // Draws the texture through `triangleCount` triangles (three indices each
    // into `vertices`) from now on; the sprite keeps copies. False, logged,
    // and nothing changed when the counts do not match the lists or an index
    // is out of range.
    bool initializeTriangleVertices(int triangleCount, int verticesCount, std::vector<TriangleVertex> vertices,
                                    std::vector<std::int32_t> triangles);
    bool getRenderUsingTriangleVertices() const { return renderUsingTriangleVertices; }
    const std::vector<TriangleVertex>& getTriangleVertices() const { return triangleVertices; }
    const std::vector<std::int32_t>& getTriangles() const { return triangles; }
    int getTriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    int getVerticesCount() const { return static_cast<int>(triangleVertices.size()); }

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
              const Color& displayedColor) override;

private:
    void drawTriangleList(Renderer& renderer, const AffineTransform& nodeToTarget, const Color& modulate);

    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<SpriteFrame> spriteFrame;
    Rect textureRect;
    BlendMode blendMode = BlendMode::Normal;

    bool renderUsingTriangleVertices = false;
    std::vector<TriangleVertex> triangleVertices;
    std::vector<std::int32_t> triangles;
    // Reused between frames.
    std::vector<RenderVertex> meshVertices;
    std::vector<int> meshIndices;
};

} // namespace quorvane
