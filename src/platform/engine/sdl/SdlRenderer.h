#pragma once
// Drawing through an SDL_Renderer, shared by the window back end (a
// hardware or software renderer of the window) and the headless one (a
// software renderer on a surface): textured rectangles blitted with
// SDL_RenderCopy (SDL_RenderCopyEx when turned or mirrored), plain ones with
// SDL_RenderFillRect, textured and coloured triangles with
// SDL_RenderGeometry, clipping, and offscreen passes read back as images.
// SDL's software renderer samples the nearest texel in its triangles, so
// textures are sampled the same way when it blits; a hardware renderer
// filters linearly.
// Owns the renderer; the SDL textures it makes hang off the Texture2D
// objects and die with whichever of the two goes first.
#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/BlendMode.h"
#include "platform/engine/Color.h"
#include "platform/engine/Image.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RenderVertex.h"

namespace quorvane {

class Texture2D;

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* get() const { return renderer; }

    void clear(const Color& color);
    void drawTriangles(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                       const std::vector<int>& indices, BlendMode blend);
    void drawTextureRect(const Texture2D& texture, const Rect& source, const Rect& target, double degrees, bool flipX,
                         bool flipY, const Color& color, BlendMode blend);
    void fillRect(const Rect& target, const Color& color);
    bool isSoftware() const { return software; }
    // The renderer's name as SDL gives it ("software", "opengl", ...).
    const char* getName() const { return name; }
    void setClipRect(const std::optional<Rect>& pixels);
    bool beginOffscreen(int width, int height, const Color& clearColor);
    std::optional<Image> endOffscreen();
    // Reads the current render target.
    std::optional<Image> readPixels();

private:
    SDL_Texture* textureFor(const Texture2D& texture);
    SDL_Texture* whiteTexture();

    SDL_Renderer* renderer;
    bool software = true;
    const char* name = "none";
    // Lives as long as the renderer; textures check it before destroying their SDL copy.
    std::shared_ptr<void> token;
    SDL_Texture* offscreen = nullptr;
    SDL_Texture* white = nullptr;
    std::vector<SDL_Vertex> scratch;
};

} // namespace quorvane
