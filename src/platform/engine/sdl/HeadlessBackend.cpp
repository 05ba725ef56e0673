/*
 * Renders without a window. Create makes an ARGB8888 surface in memory and an SDL software
 * renderer that draws into it, wrapped in SdlRenderer with the frame cache on. Every drawing and
 * offscreen call is forwarded to that SdlRenderer. endFrame finishes, presents and counts the
 * frame, and captureFrame converts the surface's pixels into an RGBA32 Image. pollEvents reads
 * nothing.
 */
#include "platform/engine/sdl/HeadlessBackend.h"

#include <spdlog/spdlog.h>

namespace quorvane {

std::shared_ptr<HeadlessBackend> HeadlessBackend::create(int width, int height)
{
    // Sizes outside 1..Image::kMaxDimension on either axis are refused before SDL is asked for
    // memory.
    if (width <= 0 || height <= 0 || width > Image::kMaxDimension || height > Image::kMaxDimension) {
        spdlog::error("Headless frame size {}x{} refused", width, height);
        return nullptr;
    }
    // SDL's software blitters are several times quicker onto ARGB8888 than onto RGBA32.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        spdlog::error("Could not make the headless frame: {}", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
    if (sdlRenderer == nullptr) {
        spdlog::error("Could not make the software renderer: {}", SDL_GetError());
        // The surface is freed here because no HeadlessBackend exists yet to own it.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto drawing = std::make_unique<SdlRenderer>(sdlRenderer);
    drawing->setFrameCacheEnabled(true);
    return std::shared_ptr<HeadlessBackend>(new HeadlessBackend(surface, std::move(drawing)));
}

HeadlessBackend::HeadlessBackend(SDL_Surface* frameSurface, std::unique_ptr<SdlRenderer> sdlRenderer)
    : surface(frameSurface), renderer(std::move(sdlRenderer))
{}

HeadlessBackend::~HeadlessBackend()
{
    // The renderer goes first because it draws into the surface freed next.
    renderer.reset();
    SDL_FreeSurface(surface);
}

Size HeadlessBackend::getOutputSize() const
{
    return {static_cast<double>(surface->w), static_cast<double>(surface->h)};
}

void HeadlessBackend::beginFrame(const Color& clearColor)
{
    renderer->beginFrame(clearColor);
}

void HeadlessBackend::endFrame()
{
    renderer->finishFrame();
    SDL_RenderPresent(renderer->get());
    // frames goes up by one for each endFrame call.
    ++frames;
}

void HeadlessBackend::drawTriangles(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                                    const std::vector<int>& indices, BlendMode blend)
{
    renderer->drawTriangles(texture, vertices, indices, blend);
}

void HeadlessBackend::drawTextureRect(const Texture2D& texture, const Rect& source, const Rect& target, double degrees,
                                      bool flipX, bool flipY, const Color& color, BlendMode blend)
{
    renderer->drawTextureRect(texture, source, target, degrees, flipX, flipY, color, blend);
}

void HeadlessBackend::fillRect(const Rect& target, const Color& color)
{
    renderer->fillRect(target, color);
}

void HeadlessBackend::setClipRect(const std::optional<Rect>& pixels)
{
    renderer->setClipRect(pixels);
}

bool HeadlessBackend::beginOffscreen(int width, int height, const Color& clearColor)
{
    return renderer->beginOffscreen(width, height, clearColor);
}

std::optional<Image> HeadlessBackend::endOffscreen()
{
    return renderer->endOffscreen();
}

std::optional<Image> HeadlessBackend::captureFrame()
{
    // Converted straight into the image: no frame-sized surface in between.
    Image image(surface->w, surface->h);
    // An Image that did not come out at the surface's size yields no frame, rather than a
    // conversion into too little memory.
    if (image.getWidth() != surface->w || image.getHeight() != surface->h) {
        return std::nullopt;
    }
    // The surface stays locked while SDL reads its pixels, as SDL requires for surfaces that need
    // locking.
    SDL_LockSurface(surface);
    const int converted = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                            surface->pitch, SDL_PIXELFORMAT_RGBA32, image.data(), image.getPitch());
    SDL_UnlockSurface(surface);
    // SDL_ConvertPixels returns 0 on success; any other value means no image.
    if (converted != 0) {
        return std::nullopt;
    }
    return image;
}

bool HeadlessBackend::pollEvents(Director&)
{
    // There are no window events here, so nothing is read and true is returned every time.
    return true;
}

} // namespace quorvane
