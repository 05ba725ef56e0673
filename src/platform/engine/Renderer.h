#pragma once
// The drawing context of one pass over the scene graph: nodes hand it their
// geometry in node space with their node-to-target transform, and it picks
// the cheapest back-end call: an upright or turned textured rectangle is
// blitted, a plain rectangle filled, anything else (skewed quads, meshes,
// particles) drawn as triangles. What falls outside the target is skipped.
// Made by the director (a frame) and by render textures (an offscreen pass);
// lives for that pass.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/engine/AffineTransform.h"
#include "platform/engine/BlendMode.h"
#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RenderVertex.h"

namespace quorvane {

class RenderBackend;
class Texture2D;

class Renderer {
public:
    explicit Renderer(RenderBackend& backend);
    // With the target's size in pixels: what lies wholly outside it is not drawn.
    Renderer(RenderBackend& backend, const Size& targetPixels);

    // Every quad as triangles, as the engine drew before it blitted: the
    // reference the golden-image tests compare the fast paths with.
    static void setTrianglesOnly(bool enabled);
    static bool isTrianglesOnly();

    // The transform from engine points to target pixels for a target of
    // `pixels` showing `points` (origin bottom left to origin top left).
    static AffineTransform projection(const Size& points, const Size& pixels);

    RenderBackend& getBackend() { return backend; }

    // Draws the texture's `source` rectangle (texture pixels, origin top
    // left) over `rect` (node space), modulated by `color`.
    void drawTexture(const Texture2D& texture, const Rect& source, const Rect& rect,
                     const AffineTransform& nodeToTarget, const Color& color, BlendMode blend = BlendMode::Normal,
                     bool flipX = false, bool flipY = false);
    // A rectangle in node space with a colour per corner: bottom left,
    // bottom right, top left, top right.
    void drawColorRect(const Rect& rect, const AffineTransform& nodeToTarget, const Color (&corners)[4]);
    // Triangles already in target pixels.
    void drawTriangles(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                       const std::vector<int>& indices, BlendMode blend);

    // Clips to a rectangle of node space (its target bounds); nests.
    void pushClip(const Rect& rect, const AffineTransform& nodeToTarget);
    void popClip();

    std::size_t getDrawCallCount() const { return drawCalls; }

private:
    // False when `bounds` (target pixels) cannot touch the target.
    bool isOnTarget(const Rect& bounds) const;

    RenderBackend& backend;
    std::optional<Rect> targetBounds;
    std::vector<Rect> clips;
    std::size_t drawCalls = 0;
    std::vector<RenderVertex> quadVertices;
};

} // namespace quorvane
