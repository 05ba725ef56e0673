/*
 * Builds sprites from files, textures or frames, and draws either a texture rectangle or a mesh.
 * Changes to the texture, rectangle, blend mode or mesh call RedrawFlag::mark(). The texture
 * rectangle also sets the content size, so the sprite's size follows its picture. Once a mesh is
 * accepted, draw() uses it instead of the rectangle.
 */
#include "platform/engine/Sprite.h"

#include <spdlog/spdlog.h>

#include "platform/engine/RedrawFlag.h"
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
    // If the file cannot be loaded, addImage gives null and setTexture leaves an empty sprite of
    // zero size.
    sprite->setTexture(TextureCache::getSharedInstance().addImage(file));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture2D> texture, Rect rect)
{
    auto sprite = create();
    sprite->setTexture(std::move(texture));
    // An empty rect keeps the whole texture that setTexture chose.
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
    // Positions refer to the sprite's centre.
    setAnchorPoint(Point{0.5, 0.5});
}

void Sprite::setTexture(std::shared_ptr<Texture2D> newTexture)
{
    texture = std::move(newTexture);
    // A texture set directly detaches any frame the sprite showed.
    spriteFrame.reset();
    setTextureRect(texture ? Rect{Point{}, texture->getContentSize()} : Rect{});
}

void Sprite::setTextureRect(const Rect& rect)
{
    textureRect = rect;
    RedrawFlag::mark();
    setContentSize(rect.size);
}

void Sprite::setBlendMode(BlendMode mode)
{
    // Setting the same mode again does not mark a redraw.
    if (mode == blendMode) {
        return;
    }
    blendMode = mode;
    RedrawFlag::mark();
}

void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame)
{
    if (!frame) {
        setTexture(nullptr);
        return;
    }
    // Assigns the texture directly rather than through setTexture(), which would reset spriteFrame
    // and the rectangle.
    texture = frame->getTexture();
    setTextureRect(frame->getRect());
    spriteFrame = std::move(frame);
}

bool Sprite::initializeTriangleVertices(int triangleCount, int verticesCount, std::vector<TriangleVertex> vertices,
                                        std::vector<std::int32_t> indices)
{
    // Both counts must be non-negative and match the lists exactly: 2 triangles over 4 vertices
    // need 6 indices and 4 vertices.
    const bool countsMatch = triangleCount >= 0 && verticesCount >= 0
        && vertices.size() == static_cast<std::size_t>(verticesCount)
        && indices.size() == static_cast<std::size_t>(triangleCount) * 3;
    bool indicesValid = countsMatch;
    // Stops at the first index outside 0 to verticesCount - 1, and does not run at all when the
    // counts failed.
    for (std::size_t i = 0; indicesValid && i < indices.size(); ++i) {
        indicesValid = indices[i] >= 0 && indices[i] < verticesCount;
    }
    if (!indicesValid) {
        spdlog::error("Sprite mesh refused: {} triangles over {} vertices do not match the lists given "
                      "({} indices, {} vertices) or name a missing vertex",
                      triangleCount, verticesCount, indices.size(), vertices.size());
        return false;
    }
    triangleVertices = std::move(vertices);
    triangles = std::move(indices);
    renderUsingTriangleVertices = true;
    RedrawFlag::mark();
    return true;
}

void Sprite::drawTriangleList(Renderer& renderer, const AffineTransform& nodeToTarget, const Color& modulate)
{
    // Rebuilt on each draw into reused buffers. Positions are taken to target space; colours are
    // multiplied by the displayed colour and opacity, then clamped.
    meshVertices.clear();
    meshVertices.reserve(triangleVertices.size());
    for (const TriangleVertex& vertex : triangleVertices) {
        const Point at = nodeToTarget.apply(Point{vertex.x, vertex.y});
        RenderVertex out;
        out.x = static_cast<float>(at.x);
        out.y = static_cast<float>(at.y);
        out.u = vertex.u;
        out.v = vertex.v;
        out.color = (Color{vertex.r, vertex.g, vertex.b, vertex.a} * modulate).clamped();
        meshVertices.push_back(out);
    }
    // Copies the int32 indices into the int list the renderer takes.
    meshIndices.assign(triangles.begin(), triangles.end());
    renderer.drawTriangles(texture.get(), meshVertices, meshIndices, blendMode);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
                  const Color& displayedColor)
{
    if (renderUsingTriangleVertices) {
        // A mesh sprite without a texture or triangles draws nothing and does not fall back to the
        // rectangle.
        if (texture && !triangles.empty()) {
            drawTriangleList(renderer, nodeToTarget, displayedColor.withAlpha(displayedOpacity));
        }
        return;
    }
    if (!texture || textureRect.size.isEmpty()) {
        return;
    }
    // The rectangle is in points; the content scale turns it into texture pixels. For example,
    // origin x 10 at scale 2 reads from pixel 20.
    const double scale = texture->getContentScale();
    const Rect source{textureRect.origin * scale, textureRect.size * scale};
    renderer.drawTexture(*texture, source, Rect{Point{}, getContentSize()}, nodeToTarget,
                         displayedColor.withAlpha(displayedOpacity), blendMode, isFlipX(), isFlipY());
}

} // namespace quorvane
