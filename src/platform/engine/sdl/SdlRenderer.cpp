#include "platform/engine/sdl/SdlRenderer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Texture2D.h"

namespace quorvane {

namespace {
constexpr int kWhiteSize = 16;

SDL_BlendMode toSdl(BlendMode blend)
{
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}
} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* sdlRenderer) : renderer(sdlRenderer), token(std::make_shared<int>(0))
{
    if (renderer != nullptr) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0) {
            software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            name = info.name != nullptr ? info.name : "unknown";
        }
    }
}

SdlRenderer::~SdlRenderer()
{
    token.reset();
    if (offscreen != nullptr) {
        SDL_DestroyTexture(offscreen);
    }
    if (white != nullptr) {
        SDL_DestroyTexture(white);
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
}

void SdlRenderer::clear(const Color& color)
{
    SDL_SetRenderDrawColor(renderer, Color::toByte(color.r), Color::toByte(color.g), Color::toByte(color.b),
                           Color::toByte(color.a));
    SDL_RenderClear(renderer);
}

SDL_Texture* SdlRenderer::textureFor(const Texture2D& texture)
{
    if (auto handle = texture.getBackendHandle(token)) {
        return static_cast<SDL_Texture*>(handle.get());
    }
    const Image& image = texture.getImage();
    if (image.isEmpty()) {
        return nullptr;
    }
    SDL_Texture* created = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             image.getWidth(), image.getHeight());
    if (created == nullptr) {
        spdlog::error("Could not make an SDL texture of {}x{}: {}", image.getWidth(), image.getHeight(),
                      SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(created, nullptr, image.data(), image.getPitch());
    SDL_SetTextureScaleMode(created, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    std::weak_ptr<void> alive = token;
    texture.setBackendHandle(token, std::shared_ptr<void>(created, [alive](void* pointer) {
                                 if (!alive.expired()) {
                                     SDL_DestroyTexture(static_cast<SDL_Texture*>(pointer));
                                 }
                             }));
    return created;
}

SDL_Texture* SdlRenderer::whiteTexture()
{
    if (white == nullptr) {
        white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kWhiteSize, kWhiteSize);
        const std::vector<std::uint32_t> pixels(kWhiteSize * kWhiteSize, 0xFFFFFFFFu);
        if (white != nullptr) {
            SDL_UpdateTexture(white, nullptr, pixels.data(), kWhiteSize * 4);
        }
    }
    return white;
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                                const std::vector<int>& indices, BlendMode blend)
{
    // Plain colour goes through a white texture too: the software renderer
    // blends untextured triangles only one way. Callers give such triangles
    // texture coordinates that span the texture (a quad's corners 0..1).
    SDL_Texture* sdlTexture = texture != nullptr ? textureFor(*texture) : whiteTexture();
    if (sdlTexture == nullptr) {
        return;
    }
    SDL_SetTextureBlendMode(sdlTexture, toSdl(blend));
    // The vertices carry the colour; blits may have left a modulation on the texture.
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    scratch.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const RenderVertex& v = vertices[i];
        scratch[i].position = SDL_FPoint{v.x, v.y};
        scratch[i].color = SDL_Color{Color::toByte(v.color.r), Color::toByte(v.color.g), Color::toByte(v.color.b),
                                     Color::toByte(v.color.a)};
        scratch[i].tex_coord = SDL_FPoint{v.u, v.v};
    }
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            spdlog::error("Triangle index {} out of range; not drawing", index);
            return;
        }
    }
    if (SDL_RenderGeometry(renderer, sdlTexture, scratch.data(), static_cast<int>(scratch.size()), indices.data(),
                           static_cast<int>(indices.size()))
        != 0) {
        spdlog::warn("SDL_RenderGeometry failed: {}", SDL_GetError());
    }
}

void SdlRenderer::drawTextureRect(const Texture2D& texture, const Rect& source, const Rect& target, double degrees,
                                  bool flipX, bool flipY, const Color& color, BlendMode blend)
{
    SDL_Texture* sdlTexture = textureFor(texture);
    if (sdlTexture == nullptr) {
        return;
    }
    const Uint8 alpha = Color::toByte(color.a);
    // An opaque picture drawn opaque is copied, not blended: SDL's fastest blit.
    const bool copy = blend == BlendMode::Normal && alpha == 255 && texture.isOpaque();
    SDL_SetTextureBlendMode(sdlTexture, copy ? SDL_BLENDMODE_NONE : toSdl(blend));
    SDL_SetTextureColorMod(sdlTexture, Color::toByte(color.r), Color::toByte(color.g), Color::toByte(color.b));
    SDL_SetTextureAlphaMod(sdlTexture, alpha);
    // Within the texture: a source reaching outside it would be clipped and stretch differently.
    const double left = std::clamp(source.getMinX(), 0.0, static_cast<double>(texture.getPixelsWide()));
    const double top = std::clamp(source.getMinY(), 0.0, static_cast<double>(texture.getPixelsHigh()));
    const double right = std::clamp(source.getMaxX(), left, static_cast<double>(texture.getPixelsWide()));
    const double bottom = std::clamp(source.getMaxY(), top, static_cast<double>(texture.getPixelsHigh()));
    const SDL_Rect from{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                        static_cast<int>(std::lround(right - left)), static_cast<int>(std::lround(bottom - top))};
    if (from.w <= 0 || from.h <= 0) {
        return;
    }
    const SDL_FRect to{static_cast<float>(target.getMinX()), static_cast<float>(target.getMinY()),
                       static_cast<float>(target.size.width), static_cast<float>(target.size.height)};
    int result = 0;
    if (degrees == 0.0 && !flipX && !flipY) {
        result = SDL_RenderCopyF(renderer, sdlTexture, &from, &to);
    } else {
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        result =
            SDL_RenderCopyExF(renderer, sdlTexture, &from, &to, degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    if (result != 0) {
        spdlog::warn("SDL_RenderCopy failed: {}", SDL_GetError());
    }
}

void SdlRenderer::fillRect(const Rect& target, const Color& color)
{
    const SDL_FRect to{static_cast<float>(target.getMinX()), static_cast<float>(target.getMinY()),
                       static_cast<float>(target.size.width), static_cast<float>(target.size.height)};
    const Uint8 alpha = Color::toByte(color.a);
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, Color::toByte(color.r), Color::toByte(color.g), Color::toByte(color.b), alpha);
    SDL_RenderFillRectF(renderer, &to);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::setClipRect(const std::optional<Rect>& pixels)
{
    if (!pixels) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const SDL_Rect clip{
        static_cast<int>(std::floor(pixels->getMinX())), static_cast<int>(std::floor(pixels->getMinY())),
        static_cast<int>(std::ceil(pixels->size.width)), static_cast<int>(std::ceil(pixels->size.height))};
    SDL_RenderSetClipRect(renderer, &clip);
}

bool SdlRenderer::beginOffscreen(int width, int height, const Color& clearColor)
{
    if (offscreen != nullptr || width <= 0 || height <= 0 || width > Image::kMaxDimension
        || height > Image::kMaxDimension) {
        return false;
    }
    // SDL's software blitters are quickest onto ARGB8888; reading back converts.
    offscreen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (offscreen == nullptr || SDL_SetRenderTarget(renderer, offscreen) != 0) {
        spdlog::error("Could not draw off screen: {}", SDL_GetError());
        if (offscreen != nullptr) {
            SDL_DestroyTexture(offscreen);
            offscreen = nullptr;
        }
        return false;
    }
    SDL_SetTextureBlendMode(offscreen, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer, nullptr);
    clear(clearColor);
    return true;
}

std::optional<Image> SdlRenderer::endOffscreen()
{
    if (offscreen == nullptr) {
        return std::nullopt;
    }
    auto image = readPixels();
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(offscreen);
    offscreen = nullptr;
    return image;
}

std::optional<Image> SdlRenderer::readPixels()
{
    int width = 0;
    int height = 0;
    const int sized = offscreen != nullptr ? SDL_QueryTexture(offscreen, nullptr, nullptr, &width, &height)
                                           : SDL_GetRendererOutputSize(renderer, &width, &height);
    if (sized != 0 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    Image image(width, height);
    if (image.isEmpty()
        || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(), image.getPitch()) != 0) {
        spdlog::warn("Could not read the frame back: {}", SDL_GetError());
        return std::nullopt;
    }
    return image;
}

} // namespace quorvane
