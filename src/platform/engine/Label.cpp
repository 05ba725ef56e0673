/*
 * Draws a text node by rendering its text with SDL_ttf into RGBA images, turning them into
 * textures at the director's content scale and sharing them through TextImageCache. Each setter
 * that changes the pixels compares the new value with the current one and calls renderText.
 * renderText fetches or renders the pictures, records the text's size and sets the node's content
 * size. Vertical alignment and outline colour only mark a redraw, because draw applies them. Text
 * is rendered white so colours can tint it at draw time, and the outline picture is drawn first,
 * beneath the fill.
 */
#include "platform/engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Director.h"
#include "platform/engine/FontCache.h"
#include "platform/engine/RedrawFlag.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/TextImageCache.h"

namespace quorvane {

namespace {

// Holds the fill and, when an outline was asked for and rendered, the outline picture, both as
// RGBA pixels.
struct RenderedText {
    std::optional<Image> fill;
    std::optional<Image> outline;
};

// Center is handled after the switch, so any value not named there also centres.
int wrapAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlignment::Center:
        break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

std::optional<Image> renderWith(TTF_Font* font, const std::string& text, int wrapPixels, TextAlignment alignment)
{
    if (font == nullptr) {
        return std::nullopt;
    }
    // The alignment is a setting on the font object, not on the render call, so it is set again
    // before every render.
    TTF_SetFontWrappedAlign(font, wrapAlignment(alignment));
    // White glyphs let the node colour and the outline colour tint the texture when it is drawn.
    const SDL_Color white{255, 255, 255, 255};
    // A negative wrap width is clamped to 0, which SDL_ttf takes as wrapping only at line breaks.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapPixels)));
    if (rendered == nullptr) {
        return std::nullopt;
    }
    // Converting to RGBA32 gives the byte order that Image::fromRgba reads, whatever format
    // SDL_ttf produced.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        return std::nullopt;
    }
    // Locking makes the pixel pointer valid to read. The pitch is passed on because rows can be
    // wider than width × 4.
    SDL_LockSurface(rgba);
    auto image = Image::fromRgba(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// Renders the text (and its outline, when asked) at the given pixel sizes.
RenderedText renderTextImages(const std::string& fontName, const TextImageCache::Key& key)
{
    RenderedText result;
    FontCache& fonts = FontCache::getSharedInstance();
    result.fill = renderWith(fonts.getFont(fontName, key.pixelSize), key.text, key.wrapPixels, key.alignment);
    const int outlinePixels = key.outlinePixels;
    // An outline is rendered only over a successful fill. If the outline render fails, the fill
    // stays unpadded and no outline is returned.
    if (result.fill && outlinePixels > 0) {
        auto outline =
            renderWith(fonts.getFont(fontName, key.pixelSize, outlinePixels), key.text, key.wrapPixels, key.alignment);
        if (outline) {
            // Centre the fill on the outline, which is larger by the outline on every side.
            Image padded(outline->getWidth(), outline->getHeight());
            // Clamping to the padded size keeps each copy inside it. Example: a 100×20 fill with a
            // 2-pixel outline gives a 104×24 outline, so rows = min(20, 22) = 20 and columns =
            // min(100, 102) = 100, copied starting at (2, 2).
            const int rows = std::min(result.fill->getHeight(), padded.getHeight() - outlinePixels);
            const int columns = std::min(result.fill->getWidth(), padded.getWidth() - outlinePixels);
            for (int y = 0; y < rows && columns > 0; ++y) {
                std::memcpy(padded.data() + static_cast<std::size_t>(y + outlinePixels) * padded.getPitch()
                                + static_cast<std::size_t>(outlinePixels) * 4,
                            result.fill->data() + static_cast<std::size_t>(y) * result.fill->getPitch(),
                            static_cast<std::size_t>(columns) * 4);
            }
            // The fill now has the outline's pixel size, so both pictures can be drawn into the
            // same rectangle.
            result.fill = std::move(padded);
            result.outline = std::move(outline);
        }
    }
    return result;
}

// The pictures of the text at `scale` pixels per point, rasterised only when
// the same text was not made recently; no fill for an empty text.
TextImageCache::Pictures textPictures(const std::string& text, const std::string& fontName, double fontSize,
                                      double wrapWidth, TextAlignment alignment, double outlineWidth, double scale)
{
    // Empty text returns empty pictures without touching the font cache or the picture cache.
    if (text.empty()) {
        return {};
    }
    TextImageCache::Key key;
    key.text = text;
    // The file, not the name: names that fall back share the default font.
    key.fontFile = FontCache::getSharedInstance().fontPathFor(fontName).string();
    // Sizes are rounded to whole pixels at the content scale: 12 points at scale 2 gives 24
    // pixels, and the font size never drops below 1 pixel.
    key.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    key.wrapPixels = static_cast<int>(std::lround(wrapWidth * scale));
    key.alignment = alignment;
    // The outline scales the same way, so 1.5 points at scale 2 becomes an outline of 3 pixels.
    key.outlinePixels = static_cast<int>(std::lround(outlineWidth * scale));
    key.contentScale = scale;
    TextImageCache& cache = TextImageCache::getSharedInstance();
    // On a hit the stored textures are returned without rendering again.
    if (auto made = cache.find(key)) {
        return *made;
    }
    auto rendered = renderTextImages(fontName, key);
    TextImageCache::Pictures pictures;
    // A failed render leaves a null texture, and the result is inserted into the cache even then.
    pictures.fill = rendered.fill ? Texture2D::create(std::move(*rendered.fill), scale) : nullptr;
    pictures.outline = rendered.outline ? Texture2D::create(std::move(*rendered.outline), scale) : nullptr;
    cache.insert(key, pictures);
    return pictures;
}

} // namespace

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& fontName, double fontSize)
{
    return create(text, fontName, fontSize, Size{}, TextAlignment::Center, VerticalTextAlignment::Top);
}

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& fontName, double fontSize,
                                     const Size& dimensions, TextAlignment alignment,
                                     VerticalTextAlignment verticalAlignment)
{
    auto label = std::make_shared<Label>();
    label->text = text;
    label->fontName = fontName;
    // A size of zero or less falls back to 12.
    label->fontSize = fontSize > 0.0 ? fontSize : 12.0;
    label->dimensions = dimensions;
    label->alignment = alignment;
    label->verticalAlignment = verticalAlignment;
    // Rendering once here makes the textures and the content size ready before the label is
    // returned.
    label->renderText();
    return label;
}

Label::Label()
{
    setAnchorPoint(Point{0.5, 0.5});
}

Size Label::measure(const std::string& text, const std::string& fontName, double fontSize, double maxWidth)
{
    // Measuring uses scale 1 and no outline, so one pixel of the picture is one point; the left
    // alignment is part of the cache key.
    const auto pictures = textPictures(text, fontName, fontSize, maxWidth, TextAlignment::Left, 0.0, 1.0);
    if (!pictures.fill) {
        // Empty text, or text the font cannot render, measures as zero.
        return {};
    }
    return {static_cast<double>(pictures.fill->getPixelsWide()), static_cast<double>(pictures.fill->getPixelsHigh())};
}

void Label::setString(const std::string& value)
{
    if (value != text) {
        text = value;
        renderText();
    }
}

void Label::setFontName(const std::string& value)
{
    if (value != fontName) {
        fontName = value;
        renderText();
    }
}

void Label::setFontSize(double value)
{
    // Sizes of zero or less are ignored, so the font size stays above zero.
    if (value > 0.0 && value != fontSize) {
        fontSize = value;
        renderText();
    }
}

void Label::setHorizontalAlignment(TextAlignment value)
{
    if (value != alignment) {
        alignment = value;
        renderText();
    }
}

void Label::setVerticalAlignment(VerticalTextAlignment value)
{
    // Vertical alignment only moves the picture in draw, so it needs a redraw but no new render.
    if (value == verticalAlignment) {
        return;
    }
    verticalAlignment = value;
    RedrawFlag::mark();
}

void Label::setOutlineColor(const Color& value)
{
    if (value == outlineColor) {
        return;
    }
    outlineColor = value;
    RedrawFlag::mark();
}

void Label::setDimensions(const Size& value)
{
    if (!(value == dimensions)) {
        dimensions = value;
        renderText();
    }
}

void Label::setMaxLineWidth(double value)
{
    if (value != maxLineWidth) {
        // The stored width is clamped to zero or more; zero leaves wrapping to the box width or to
        // line breaks.
        maxLineWidth = std::max(0.0, value);
        renderText();
    }
}

void Label::setOutlineWidth(double value)
{
    if (value != outlineWidth) {
        outlineWidth = std::max(0.0, value);
        renderText();
    }
}

void Label::renderText()
{
    const double scale = Director::getSharedInstance().getContentScaleFactor();
    double wrap = maxLineWidth;
    // A label without its own line width but with a fixed box wraps at the box's width.
    if (wrap <= 0.0 && dimensions.width > 0.0) {
        wrap = dimensions.width;
    }
    auto pictures = textPictures(text, fontName, fontSize, wrap, alignment, outlineWidth, scale);
    fillTexture = std::move(pictures.fill);
    outlineTexture = std::move(pictures.outline);
    // The size comes from the fill texture, which after padding includes the outline.
    textSize = fillTexture ? fillTexture->getContentSize() : Size{};
    // This counts every call, including calls served from the cache.
    ++renderCount;
    RedrawFlag::mark();
    // With a fixed box the node keeps the box size; otherwise it takes the text's size.
    setContentSize(dimensions.isEmpty() ? textSize : dimensions);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
                 const Color& displayedColor)
{
    if (!fillTexture) {
        return;
    }
    const Size box = getContentSize();
    double x = 0.0;
    double y = 0.0;
    // Without a fixed box the node is the text's size, so the picture sits at the origin.
    if (!dimensions.isEmpty()) {
        if (alignment == TextAlignment::Center) {
            x = (box.width - textSize.width) / 2.0;
        } else if (alignment == TextAlignment::Right) {
            x = box.width - textSize.width;
        }
        if (verticalAlignment == VerticalTextAlignment::Top) {
            // The y axis points up, so Top puts the text against the box's upper edge, and any
            // other value below Center leaves y at 0. Example: a 200×100 box with 80×20 text,
            // centred and top-aligned, gives x = 60 and y = 80.
            y = box.height - textSize.height;
        } else if (verticalAlignment == VerticalTextAlignment::Center) {
            y = (box.height - textSize.height) / 2.0;
        }
    }
    const Rect rect{x, y, textSize.width, textSize.height};
    // The outline is drawn first so the fill lands over it, using the outline colour with the
    // node's displayed opacity.
    if (outlineTexture) {
        const Rect source{0, 0, static_cast<double>(outlineTexture->getPixelsWide()),
                          static_cast<double>(outlineTexture->getPixelsHigh())};
        renderer.drawTexture(*outlineTexture, source, rect, nodeToTarget, outlineColor.withAlpha(displayedOpacity));
    }
    const Rect source{0, 0, static_cast<double>(fillTexture->getPixelsWide()),
                      static_cast<double>(fillTexture->getPixelsHigh())};
    // The fill takes the node's displayed colour, which tints the white glyphs.
    renderer.drawTexture(*fillTexture, source, rect, nodeToTarget, displayedColor.withAlpha(displayedOpacity));
}

} // namespace quorvane
