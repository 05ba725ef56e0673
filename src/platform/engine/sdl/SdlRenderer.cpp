#include "platform/engine/sdl/SdlRenderer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/engine/Texture2D.h"

namespace quorvane {

namespace {
constexpr int kWhiteSize = 16;
// Pixels around a call's rectangle counted as touched, for SDL's rounding.
constexpr double kDamageMargin = 2.0;
// Above this share of the frame (per cent), a changed rectangle is not worth clipping to.
constexpr long kMostDamage = 60;
// More damaged rectangles than this are gathered into tiles (particles
// spread over the frame), and the tiles grow until there are no more than
// kMostTiledRects.
constexpr std::size_t kMostDamageRects = 64;
constexpr std::size_t kMostTiledRects = 256;
// The side of the smallest tile damaged rectangles are gathered into.
constexpr int kDamageTile = 16;
// The most pairs of calls compared to find what changed between two frames.
constexpr std::size_t kMostComparedCalls = 250000;
// A copy of a stretched picture at its drawn size is kept while frames draw
// it, and this many frames after (a second and a half), so a picture that
// pops in and out or grows frame by frame leaves no trail of copies behind.
constexpr std::uint64_t kScaledCopyFrames = 45;
// Larger blits are stretched as they come (a full-screen backdrop is drawn
// whole anyway); all copies together hold at most this many pixels (16 MB).
constexpr long kMostScaledCopyPixels = 1024L * 1024L;
constexpr long kMostScaledCopiesPixels = 4L * 1024L * 1024L;
// Pictures drawn as triangles are reduced to at most an eighth of their size;
// the kind of copy in a key that says it is such a reduction.
constexpr int kMostReduction = 8;
constexpr std::int64_t kReducedCopy = -1;
// The sides of the canvas of turned pictures are multiples of this.
constexpr int kTurnedCanvasStep = 64;
// Turned pictures are read in fixed point with this many bits below the
// point; the places a turned rectangle reaches on its picture must stay
// within kMostTurnedPlace pixels of it to fit (else SDL turns it).
constexpr int kTurnedFixedBits = 32;
constexpr double kTurnedFixedOne = 4294967296.0;
constexpr double kMostTurnedPlace = 268435456.0;
// Fewer additive quads than this in a call are added one by one.
constexpr std::size_t kLeastSummedQuads = 16;

// x / 255 rounded down, exact for every x up to 255 * 255.
constexpr Uint32 divideBy255(Uint32 x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

// An Image pixel (R, G, B, A bytes) as an ARGB8888 one.
Uint32 argbOf(const std::uint8_t* rgba)
{
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    Uint32 word = 0;
    std::memcpy(&word, rgba, sizeof(word));
    return (word & 0xFF00FF00u) | ((word & 0xFFu) << 16) | ((word >> 16) & 0xFFu);
#else
    return (Uint32{rgba[3]} << 24) | (Uint32{rgba[0]} << 16) | (Uint32{rgba[1]} << 8) | Uint32{rgba[2]};
#endif
}

// Adds a row of pictures' pixels to a row of sums as SDL's additive blend
// adds them: each channel modulated by its colour, then weighted by the
// pixel's alpha modulated by the opacity, and the sum stopped at 255. The
// sums keep their alpha byte.
void addGlowRow(const Uint32* from, Uint32* to, int count, Uint8 red, Uint8 green, Uint8 blue, Uint8 opacity)
{
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, two to a register in 16-bit lanes (B, G, R, A).
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i modulation = _mm_set_epi16(opacity, red, green, blue, opacity, red, green, blue);
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    const auto divide = [one](__m128i v) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    const auto weigh = [&](__m128i pixels) {
        const __m128i modulated = divide(_mm_mullo_epi16(pixels, modulation));
        const __m128i alpha =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(modulated, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        return divide(_mm_mullo_epi16(modulated, alpha));
    };
    for (; x + 4 <= count; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i low = weigh(_mm_unpacklo_epi8(pixels, zero));
        const __m128i high = weigh(_mm_unpackhi_epi8(pixels, zero));
        const __m128i shares = _mm_and_si128(_mm_packus_epi16(low, high), colourBytes);
        auto* sums = reinterpret_cast<__m128i*>(to + x);
        _mm_storeu_si128(sums, _mm_adds_epu8(_mm_loadu_si128(sums), shares));
    }
#endif
    for (; x < count; ++x) {
        const Uint32 pixel = from[x];
        const Uint32 alpha = divideBy255((pixel >> 24) * opacity);
        Uint32 sum = to[x];
        for (const auto& [shift, modulation] : {std::pair<int, Uint32>{16, red}, {8, green}, {0, blue}}) {
            const Uint32 share = divideBy255(divideBy255(((pixel >> shift) & 0xFFu) * modulation) * alpha);
            const Uint32 total = std::min<Uint32>(255, ((sum >> shift) & 0xFFu) + share);
            sum = (sum & ~(0xFFu << shift)) | (total << shift);
        }
        to[x] = sum;
    }
}

// Draws into another target while it lasts; the target and clip in force
// before are put back after.
class TargetSwitch {
public:
    TargetSwitch(SDL_Renderer* renderer, SDL_Texture* target)
        : renderer(renderer), previous(SDL_GetRenderTarget(renderer)),
          clipped(SDL_RenderIsClipEnabled(renderer) == SDL_TRUE)
    {
        SDL_RenderGetClipRect(renderer, &clip);
        SDL_SetRenderTarget(renderer, target);
    }
    ~TargetSwitch()
    {
        SDL_SetRenderTarget(renderer, previous);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    }
    TargetSwitch(const TargetSwitch&) = delete;
    TargetSwitch& operator=(const TargetSwitch&) = delete;

private:
    SDL_Renderer* renderer;
    SDL_Texture* previous;
    bool clipped;
    SDL_Rect clip{0, 0, 0, 0};
};

// Each value's bytes, eight at a time, through steps that each turn
// different words into different hashes (a frame's particles give thousands
// of values; byte by byte, hashing them was a noticeable part of a frame).
class KeyHash {
public:
    template <typename T>
    void add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t at = 0; at < sizeof(T); at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, std::min(sizeof(std::uint64_t), sizeof(T) - at));
            hash = std::rotl(hash ^ (word * 0x9E3779B97F4A7C15ULL), 29) * 0xBF58476D1CE4E5B9ULL;
        }
    }
    void add(const Rect& rect)
    {
        add(rect.origin.x);
        add(rect.origin.y);
        add(rect.size.width);
        add(rect.size.height);
    }
    // As drawn: a colour fading by less than a step of a byte draws the same.
    void add(const Color& color)
    {
        const std::array<std::uint8_t, 4> bytes{Color::toByte(color.r), Color::toByte(color.g), Color::toByte(color.b),
                                                Color::toByte(color.a)};
        add(bytes);
    }
    std::uint64_t value() const { return hash; }

private:
    std::uint64_t hash = 14695981039346656037ULL;
};

// Corners of a quad within a thousandth of a pixel: a turned layer's
// sines and cosines leave such noise on its upright rectangles.
bool near(float a, float b)
{
    return std::abs(a - b) <= 1e-3f;
}

bool touches(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect common{0, 0, 0, 0};
    return SDL_IntersectRect(&a, &b, &common) == SDL_TRUE;
}

bool holds(const SDL_Rect& outer, const SDL_Rect& inner)
{
    SDL_Rect both{0, 0, 0, 0};
    SDL_UnionRect(&outer, &inner, &both);
    return SDL_RectEquals(&both, &outer) == SDL_TRUE;
}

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
    for (auto& [key, copy] : scaledCopies) {
        SDL_DestroyTexture(copy.texture);
    }
    for (const SummedQuads& summed : summedQuads) {
        SDL_DestroyTexture(summed.texture);
    }
    dropFrameTargets();
    if (offscreen != nullptr) {
        SDL_DestroyTexture(offscreen);
    }
    if (white != nullptr) {
        SDL_DestroyTexture(white);
    }
    if (turnedCanvas != nullptr) {
        SDL_DestroyTexture(turnedCanvas);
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

void SdlRenderer::setFrameCacheEnabled(bool enabled, Uint32 pixelFormat)
{
    frameCacheEnabled = enabled;
    if (pixelFormat != framePixelFormat && !framing) {
        dropFrameTargets();
    }
    const bool drawable = !SDL_ISPIXELFORMAT_FOURCC(pixelFormat) && SDL_BITSPERPIXEL(pixelFormat) >= 15;
    framePixelFormat = drawable ? pixelFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    if (!enabled && !framing) {
        dropFrameTargets();
    }
}

void SdlRenderer::beginFrame(const Color& clearColor)
{
    // The first frame is drawn straight away: the targets cost a few
    // milliseconds to make, which a launch's first frame need not wait for.
    ++frameNumber;
    dropStaleScaledCopies();
    // In a window scaled to its size, a copy at the drawn size would be
    // scaled a second time on its way to the screen.
    int outputWidth = 0;
    int outputHeight = 0;
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    SDL_RenderGetLogicalSize(renderer, &logicalWidth, &logicalHeight);
    outputUnscaled = logicalWidth == 0 || (logicalWidth == outputWidth && logicalHeight == outputHeight);
    framing = offscreen == nullptr && frameCacheEnabled && drewFirstFrame && ensureFrameTargets();
    drewFirstFrame = frameCacheEnabled;
    if (!framing) {
        applyClip(std::nullopt);
        clear(clearColor);
        return;
    }
    calls.clear();
    keys.clear();
    DrawCall call;
    call.kind = DrawCall::Kind::Clear;
    call.color = clearColor;
    record(std::move(call));
}

void SdlRenderer::finishFrame()
{
    if (!framing) {
        return;
    }
    framing = false;
    SDL_SetRenderTarget(renderer, frameTexture);
    drawFrame();
    previousKeys.swap(keys);
    previousCalls.swap(calls);
    calls.clear();
    SDL_SetRenderTarget(renderer, nullptr);
    applyClip(std::nullopt);
    SDL_SetTextureBlendMode(frameTexture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
    if (!frameCacheEnabled) {
        dropFrameTargets();
    }
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                                const std::vector<int>& indices, BlendMode blend)
{
    if (!framing || offscreen != nullptr) {
        drawTrianglesNow(texture, vertices, indices, blend);
        return;
    }
    DrawCall call;
    call.kind = DrawCall::Kind::Triangles;
    call.texture = texture;
    call.vertices = vertices;
    call.indices = indices;
    call.blend = blend;
    record(std::move(call));
}

void SdlRenderer::drawTextureRect(const Texture2D& texture, const Rect& source, const Rect& target, double degrees,
                                  bool flipX, bool flipY, const Color& color, BlendMode blend)
{
    if (!framing || offscreen != nullptr) {
        drawTextureRectNow(texture, source, target, degrees, flipX, flipY, color, blend);
        return;
    }
    DrawCall call;
    call.kind = DrawCall::Kind::TextureRect;
    call.texture = &texture;
    call.source = source;
    call.target = target;
    call.degrees = degrees;
    call.flipX = flipX;
    call.flipY = flipY;
    call.color = color;
    call.blend = blend;
    record(std::move(call));
}

void SdlRenderer::fillRect(const Rect& target, const Color& color)
{
    if (!framing || offscreen != nullptr) {
        fillRectNow(target, color);
        return;
    }
    DrawCall call;
    call.kind = DrawCall::Kind::Fill;
    call.target = target;
    call.color = color;
    record(std::move(call));
}

void SdlRenderer::setClipRect(const std::optional<Rect>& pixels)
{
    if (!framing || offscreen != nullptr) {
        applyClip(pixels);
        return;
    }
    DrawCall call;
    call.kind = DrawCall::Kind::Clip;
    call.clip = pixels;
    record(std::move(call));
}

void SdlRenderer::record(DrawCall call)
{
    call.box = boxOf(call);
    switch (call.kind) {
    case DrawCall::Kind::Fill:
    case DrawCall::Kind::Clip:
        call.clippable = true;
        break;
    case DrawCall::Kind::TextureRect: {
        // A blit at its own size clips pixel for pixel; SDL works out a
        // stretched or turned one's sampling from the clipped rectangle.
        // One blitted from its copy at the drawn size (stretched, mirrored
        // or turned by quarters) clips as an unscaled one.
        const bool unscaled = std::abs(call.target.size.width - std::round(call.source.size.width)) < 1e-6
            && std::abs(call.target.size.height - std::round(call.source.size.height)) < 1e-6;
        call.clippable = (unscaled && call.degrees == 0.0 && !call.flipX && !call.flipY)
            || drawsFromScaledCopy(call.source, call.target, call.degrees, call.flipX, call.flipY)
            || drawsTurned(call.degrees, call.flipX, call.flipY);
        break;
    }
    case DrawCall::Kind::Clear:
        call.clippable = false;
        break;
    case DrawCall::Kind::Triangles:
        // Quads blitted at their own size clip pixel for pixel; SDL's
        // triangles do not.
        call.clippable = quadsAsBlits(call.texture, call.vertices, call.indices, call.quads);
        if (!call.clippable) {
            call.quads.clear();
            call.reduction = reductionOf(call.texture, call.vertices, call.indices);
        }
        findParts(call);
        break;
    }
    keys.push_back(keyOf(call));
    calls.push_back(std::move(call));
}

std::uint64_t SdlRenderer::keyOf(const DrawCall& call)
{
    KeyHash key;
    key.add(call.kind);
    switch (call.kind) {
    case DrawCall::Kind::Clear:
    case DrawCall::Kind::Fill:
        key.add(call.color);
        key.add(call.target);
        break;
    case DrawCall::Kind::Clip:
        key.add(call.clip.has_value());
        key.add(call.clip.value_or(Rect{}));
        break;
    case DrawCall::Kind::TextureRect:
        key.add(call.texture != nullptr ? call.texture->getSerial() : 0);
        key.add(call.source);
        key.add(call.target);
        key.add(call.degrees);
        key.add(call.flipX);
        key.add(call.flipY);
        key.add(call.color);
        key.add(call.blend);
        break;
    case DrawCall::Kind::Triangles:
        key.add(call.texture != nullptr ? call.texture->getSerial() : 0);
        key.add(call.blend);
        key.add(call.vertices.size());
        for (const RenderVertex& vertex : call.vertices) {
            key.add(vertex.x);
            key.add(vertex.y);
            key.add(vertex.u);
            key.add(vertex.v);
            key.add(vertex.color);
        }
        key.add(call.indices.size());
        for (int index : call.indices) {
            key.add(index);
        }
        break;
    }
    return key.value();
}

SDL_Rect SdlRenderer::boxOf(const DrawCall& call) const
{
    int width = 0;
    int height = 0;
    SDL_QueryTexture(frameTexture, nullptr, nullptr, &width, &height);
    const SDL_Rect whole{0, 0, width, height};
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    switch (call.kind) {
    case DrawCall::Kind::Clear:
    case DrawCall::Kind::Clip:
        return whole;
    case DrawCall::Kind::Fill:
    case DrawCall::Kind::TextureRect: {
        left = call.target.getMinX();
        top = call.target.getMinY();
        right = call.target.getMaxX();
        bottom = call.target.getMaxY();
        if (call.degrees != 0.0) {
            // The turned rectangle's corners about its centre.
            const double centreX = (left + right) / 2.0;
            const double centreY = (top + bottom) / 2.0;
            const double radians = call.degrees * M_PI / 180.0;
            const double halfWidth = (std::abs(std::cos(radians)) * call.target.size.width
                                      + std::abs(std::sin(radians)) * call.target.size.height)
                / 2.0;
            const double halfHeight = (std::abs(std::sin(radians)) * call.target.size.width
                                       + std::abs(std::cos(radians)) * call.target.size.height)
                / 2.0;
            left = centreX - halfWidth;
            right = centreX + halfWidth;
            top = centreY - halfHeight;
            bottom = centreY + halfHeight;
        }
        break;
    }
    case DrawCall::Kind::Triangles:
        if (call.vertices.empty()) {
            return SDL_Rect{0, 0, 0, 0};
        }
        left = right = call.vertices.front().x;
        top = bottom = call.vertices.front().y;
        for (const RenderVertex& vertex : call.vertices) {
            left = std::min(left, static_cast<double>(vertex.x));
            right = std::max(right, static_cast<double>(vertex.x));
            top = std::min(top, static_cast<double>(vertex.y));
            bottom = std::max(bottom, static_cast<double>(vertex.y));
        }
        break;
    }
    return boxAround(left, top, right, bottom);
}

SDL_Rect SdlRenderer::boxAround(double left, double top, double right, double bottom) const
{
    int width = 0;
    int height = 0;
    SDL_QueryTexture(frameTexture, nullptr, nullptr, &width, &height);
    const SDL_Rect whole{0, 0, width, height};
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) {
        return whole;
    }
    // A pixel of margin for SDL's rounding; clamped, so huge values cannot overflow.
    const auto clamp = [](double value, int low, int high) {
        return static_cast<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
    };
    const int x0 = clamp(std::floor(left) - kDamageMargin, -1, width + 1);
    const int y0 = clamp(std::floor(top) - kDamageMargin, -1, height + 1);
    const int x1 = clamp(std::ceil(right) + kDamageMargin, -1, width + 1);
    const int y1 = clamp(std::ceil(bottom) + kDamageMargin, -1, height + 1);
    SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect onTarget{0, 0, 0, 0};
    return SDL_IntersectRect(&box, &whole, &onTarget) == SDL_TRUE ? onTarget : SDL_Rect{0, 0, 0, 0};
}

void SdlRenderer::drawFrame()
{
    drawnCalls = 0;
    redrawnPixels = 0;
    const std::size_t count = calls.size();
    const std::size_t previousCount = previousKeys.size();
    std::size_t same = 0;
    while (same < count && same < previousCount && keys[same] == previousKeys[same]) {
        ++same;
    }
    const bool mendedBefore = mendedLastFrame;
    mendedLastFrame = false;
    if (count == previousCount && same == count) {
        return; // the frame's texture still holds this very picture
    }
    // The kept picture is a beginning of the last frame; this frame shares it
    // when it repeats the last frame at least that far, or once the few
    // calls of it that changed (a clock's text) are redrawn where they lie.
    // What changes two frames running is left out of the kept picture
    // instead: it is dropped, and kept again up to the first change.
    std::vector<SDL_Rect> damage;
    std::size_t start = same;
    if (cached.size() > same) {
        if (!mendedBefore && refreshKept(same, damage)) {
            mendedLastFrame = true;
            start = cached.size();
        } else {
            cached.clear();
            damage.clear();
        }
    }
    const std::size_t from = cached.size();
    if (start == from && from > 0) {
        // The calls that differ lie between a common beginning and a common end:
        // only what they touch, now and in the last frame, is drawn again.
        std::size_t tail = 0;
        while (start + tail < count && start + tail < previousCount
               && keys[count - 1 - tail] == previousKeys[previousCount - 1 - tail]) {
            ++tail;
        }
        if (!damageBetween(start, count - tail, previousCount - tail, damage)) {
            damage.assign(1, SDL_Rect{0, 0, 1 << 16, 1 << 16});
        }
        if (drawDamage(std::move(damage), from)) {
            return;
        }
    }
    drawWhole(from, same);
}

void SdlRenderer::findParts(DrawCall& call) const
{
    // Triangles join the part before them when their boxes touch (those of
    // triangles sharing a corner always do), so a part never splits a quad
    // and SDL draws each part as it would within the whole call.
    constexpr std::size_t kCorners = 3;
    const std::size_t count = call.indices.size();
    if (count < 2 * kCorners || count % kCorners != 0) {
        return;
    }
    for (std::size_t first = 0; first < count; first += kCorners) {
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        for (std::size_t corner = 0; corner < kCorners; ++corner) {
            const int index = call.indices[first + corner];
            if (index < 0 || static_cast<std::size_t>(index) >= call.vertices.size()) {
                call.parts.clear();
                return; // not drawn anyway; the call's box stands for it
            }
            const RenderVertex& vertex = call.vertices[static_cast<std::size_t>(index)];
            left = corner == 0 ? vertex.x : std::min(left, static_cast<double>(vertex.x));
            right = corner == 0 ? vertex.x : std::max(right, static_cast<double>(vertex.x));
            top = corner == 0 ? vertex.y : std::min(top, static_cast<double>(vertex.y));
            bottom = corner == 0 ? vertex.y : std::max(bottom, static_cast<double>(vertex.y));
        }
        const SDL_Rect box = boxAround(left, top, right, bottom);
        if (!call.parts.empty() && touches(call.parts.back().box, box)) {
            Part& part = call.parts.back();
            SDL_UnionRect(&part.box, &box, &part.box);
            part.indexCount += kCorners;
        } else {
            call.parts.push_back(Part{box, first, kCorners});
        }
    }
    if (call.parts.size() < 2) {
        call.parts.clear();
    }
}

void SdlRenderer::addDamage(const DrawCall& call, std::vector<SDL_Rect>& damage)
{
    if (call.parts.empty()) {
        damage.push_back(call.box);
        return;
    }
    for (const Part& part : call.parts) {
        damage.push_back(part.box);
    }
}

std::vector<SDL_Rect> SdlRenderer::coarsen(const std::vector<SDL_Rect>& damage) const
{
    int width = 0;
    int height = 0;
    SDL_QueryTexture(frameTexture, nullptr, nullptr, &width, &height);
    std::vector<SDL_Rect> rects;
    for (int tile = kDamageTile; tile < std::max(width, height) * 2; tile *= 2) {
        const int columns = (width + tile - 1) / tile;
        const int rows = (height + tile - 1) / tile;
        std::vector<char> marked(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
        for (const SDL_Rect& box : damage) {
            for (int row = std::max(box.y / tile, 0); row <= std::min((box.y + box.h - 1) / tile, rows - 1); ++row) {
                for (int column = std::max(box.x / tile, 0);
                     column <= std::min((box.x + box.w - 1) / tile, columns - 1); ++column) {
                    marked[static_cast<std::size_t>(row * columns + column)] = 1;
                }
            }
        }
        // Runs of marked tiles along each row; a run that repeats the one
        // right above it lengthens that one downwards.
        rects.clear();
        std::vector<std::size_t> aboveRuns;
        for (int row = 0; row < rows; ++row) {
            std::vector<std::size_t> rowRuns;
            for (int column = 0; column < columns;) {
                if (marked[static_cast<std::size_t>(row * columns + column)] == 0) {
                    ++column;
                    continue;
                }
                const int start = column;
                while (column < columns && marked[static_cast<std::size_t>(row * columns + column)] != 0) {
                    ++column;
                }
                const SDL_Rect run{start * tile, row * tile, (column - start) * tile, tile};
                const auto above = std::find_if(aboveRuns.begin(), aboveRuns.end(), [&](std::size_t index) {
                    return rects[index].x == run.x && rects[index].w == run.w;
                });
                if (above != aboveRuns.end()) {
                    rects[*above].h += tile;
                    rowRuns.push_back(*above);
                } else {
                    rowRuns.push_back(rects.size());
                    rects.push_back(run);
                }
            }
            aboveRuns.swap(rowRuns);
        }
        if (rects.size() <= kMostTiledRects) {
            break;
        }
    }
    const SDL_Rect whole{0, 0, width, height};
    for (SDL_Rect& rect : rects) {
        SDL_IntersectRect(&rect, &whole, &rect);
    }
    return rects;
}

bool SdlRenderer::joinOverlapping(std::vector<SDL_Rect>& rects)
{
    const auto pixelsOf = [](const SDL_Rect& rect) { return static_cast<long>(rect.w) * rect.h; };
    bool joined = false;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size();) {
            SDL_Rect both{0, 0, 0, 0};
            SDL_UnionRect(&rects[i], &rects[j], &both);
            if (touches(rects[i], rects[j]) && pixelsOf(both) <= pixelsOf(rects[i]) + pixelsOf(rects[j])) {
                rects[i] = both;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
                j = i + 1; // the larger rectangle may now reach those passed over
            } else {
                ++j;
            }
        }
    }
    return joined;
}

bool SdlRenderer::growToHoldUncut(SDL_Rect& area, std::size_t from, std::size_t to, bool clearsFill) const
{
    bool grew = false;
    for (std::size_t i = from; i < std::min(to, calls.size()); ++i) {
        const DrawCall& call = calls[i];
        if (call.clippable || !touches(call.box, area) || (clearsFill && call.kind == DrawCall::Kind::Clear)) {
            continue;
        }
        if (call.parts.empty()) {
            if (!holds(area, call.box)) {
                SDL_UnionRect(&area, &call.box, &area);
                grew = true;
            }
            continue;
        }
        for (const Part& part : call.parts) {
            if (touches(part.box, area) && !holds(area, part.box)) {
                SDL_UnionRect(&area, &part.box, &area);
                grew = true;
            }
        }
    }
    return grew;
}

bool SdlRenderer::refreshKept(std::size_t same, std::vector<SDL_Rect>& damage)
{
    const std::size_t kept = cached.size();
    if (cacheTexture == nullptr || calls.size() < kept || previousCalls.size() < kept) {
        return false;
    }
    // Call by call, as the kept picture is the first `kept` calls of each frame.
    std::vector<SDL_Rect> changed;
    for (std::size_t i = same; i < kept; ++i) {
        if (keys[i] != previousKeys[i]) {
            if (changed.size() >= kMostDamageRects) {
                return false;
            }
            addDamage(calls[i], changed);
            addDamage(previousCalls[i], changed);
        }
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(cacheTexture, nullptr, nullptr, &width, &height);
    long pixels = 0;
    for (SDL_Rect& area : changed) {
        while (growToHoldUncut(area, 0, kept, true)) {}
        pixels += static_cast<long>(area.w) * area.h;
    }
    if (pixels > static_cast<long>(width) * height * kMostDamage / 100) {
        return false;
    }
    // Each rectangle drawn afresh on the kept picture, from the first call:
    // a clear fills the rectangle (SDL would clear the whole target).
    SDL_SetRenderTarget(renderer, cacheTexture);
    for (const SDL_Rect& area : changed) {
        if (area.w <= 0 || area.h <= 0) {
            continue;
        }
        SDL_Rect bounds = area;
        SDL_RenderSetClipRect(renderer, &bounds);
        for (std::size_t i = 0; i < kept; ++i) {
            const DrawCall& call = calls[i];
            if (call.kind == DrawCall::Kind::Clip) {
                const SDL_Rect clipped = call.clip ? clipPixels(*call.clip) : area;
                if (SDL_IntersectRect(&clipped, &area, &bounds) != SDL_TRUE) {
                    bounds = SDL_Rect{0, 0, 0, 0};
                }
                SDL_RenderSetClipRect(renderer, &bounds);
                continue;
            }
            if (bounds.w <= 0 || bounds.h <= 0 || !touches(call.box, bounds)) {
                continue;
            }
            if (call.kind == DrawCall::Kind::Clear) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, Color::toByte(call.color.r), Color::toByte(call.color.g),
                                       Color::toByte(call.color.b), Color::toByte(call.color.a));
                SDL_RenderFillRect(renderer, &bounds);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                continue;
            }
            drawWithin(call, bounds);
            ++drawnCalls;
        }
    }
    SDL_SetRenderTarget(renderer, frameTexture);
    SDL_RenderSetClipRect(renderer, nullptr);
    cached.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(kept));
    damage.insert(damage.end(), changed.begin(), changed.end());
    return true;
}

void SdlRenderer::drawWithin(const DrawCall& call, const SDL_Rect& bounds)
{
    if (call.kind == DrawCall::Kind::Triangles && call.clippable) {
        drawQuads(call.texture, call.quads, call.blend, &bounds);
        return;
    }
    if (call.parts.empty()) {
        draw(call);
        return;
    }
    partIndices.clear();
    for (const Part& part : call.parts) {
        if (touches(part.box, bounds)) {
            const auto first = call.indices.begin() + static_cast<std::ptrdiff_t>(part.firstIndex);
            partIndices.insert(partIndices.end(), first, first + static_cast<std::ptrdiff_t>(part.indexCount));
        }
    }
    if (!partIndices.empty()) {
        drawGeometry(call.texture, call.vertices, partIndices, call.blend, call.reduction);
    }
}

bool SdlRenderer::damageBetween(std::size_t start, std::size_t end, std::size_t previousEnd,
                                std::vector<SDL_Rect>& damage)
{
    // The calls of each frame that the other's longest common sequence of
    // calls leaves out; the rest were drawn alike and in the same order.
    const std::size_t now = end - start;
    const std::size_t before = previousEnd - start;
    if (now * before > kMostComparedCalls) {
        return false;
    }
    commonLengths.assign((now + 1) * (before + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return commonLengths[i * (before + 1) + j]; };
    for (std::size_t i = now; i-- > 0;) {
        for (std::size_t j = before; j-- > 0;) {
            at(i, j) = keys[start + i] == previousKeys[start + j] ? at(i + 1, j + 1) + 1
                                                                  : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < now || j < before) {
        if (i < now && j < before && keys[start + i] == previousKeys[start + j]) {
            ++i;
            ++j;
        } else if (j >= before || (i < now && at(i + 1, j) >= at(i, j + 1))) {
            addDamage(calls[start + i], damage);
            ++i;
        } else {
            addDamage(previousCalls[start + j], damage);
            ++j;
        }
    }
    return true;
}

void SdlRenderer::drawWhole(std::size_t from, std::size_t keepCount)
{
    int width = 0;
    int height = 0;
    SDL_QueryTexture(frameTexture, nullptr, nullptr, &width, &height);
    redrawnPixels = static_cast<long>(width) * height;
    if (from > 0) {
        copyWhole(cacheTexture, frameTexture);
    }
    applyClip(std::nullopt);
    for (std::size_t i = 0; i < from; ++i) {
        if (calls[i].kind == DrawCall::Kind::Clip) {
            applyClip(calls[i].clip);
        }
    }
    for (std::size_t i = from; i < calls.size(); ++i) {
        if (i == keepCount && keepCount > from) {
            keep(keepCount);
        }
        draw(calls[i]);
        ++drawnCalls;
    }
    if (keepCount == calls.size() && keepCount > from) {
        keep(keepCount);
    }
}

bool SdlRenderer::drawDamage(std::vector<SDL_Rect> damage, std::size_t from)
{
    damage.erase(
        std::remove_if(damage.begin(), damage.end(), [](const SDL_Rect& box) { return box.w <= 0 || box.h <= 0; }),
        damage.end());
    // Tiles do not overlap; other rectangles that overlap well (a picture's
    // places before and after a small move) are drawn as one.
    const bool tiled = damage.size() > kMostDamageRects;
    if (tiled) {
        damage = coarsen(damage);
    }
    const auto pixelsOf = [](const SDL_Rect& rect) { return static_cast<long>(rect.w) * rect.h; };
    for (bool joined = !tiled; joined;) {
        joined = false;
        for (std::size_t i = 0; i < damage.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < damage.size(); ++j) {
                SDL_Rect both{0, 0, 0, 0};
                SDL_UnionRect(&damage[i], &damage[j], &both);
                if (touches(damage[i], damage[j]) && pixelsOf(both) <= pixelsOf(damage[i]) + pixelsOf(damage[j])) {
                    damage[i] = both;
                    damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
    // Whatever would be cut at a damaged rectangle's edge but must not be
    // grows that rectangle to hold it whole. The rectangles are redrawn one
    // after another, each from the kept picture up, so they may overlap;
    // joining them would only grow them further.
    for (SDL_Rect& area : damage) {
        while (growToHoldUncut(area, from, calls.size(), false)) {}
    }
    // Tiles grown to hold the same picture overlap much; joined where that
    // costs no more pixels, and grown again.
    while (tiled && joinOverlapping(damage)) {
        for (SDL_Rect& area : damage) {
            while (growToHoldUncut(area, from, calls.size(), false)) {}
        }
    }
    // A rectangle within another is drawn with it.
    for (std::size_t i = 0; i < damage.size(); ++i) {
        for (std::size_t j = 0; j < damage.size(); ++j) {
            if (i != j && holds(damage[j], damage[i])) {
                damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(i));
                --i;
                break;
            }
        }
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(frameTexture, nullptr, nullptr, &width, &height);
    long damagedPixels = 0;
    for (const SDL_Rect& rect : damage) {
        damagedPixels += pixelsOf(rect);
    }
    if (damagedPixels > static_cast<long>(width) * height * kMostDamage / 100) {
        return false;
    }
    redrawnPixels = damagedPixels;
    SDL_SetTextureBlendMode(cacheTexture, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& area : damage) {
        SDL_RenderSetClipRect(renderer, &area);
        SDL_RenderCopy(renderer, cacheTexture, &area, &area);
        // Each call is clipped to the rectangle within the clip in force at it.
        SDL_Rect bounds = area;
        SDL_Rect applied = area;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const DrawCall& call = calls[i];
            if (call.kind == DrawCall::Kind::Clip) {
                const SDL_Rect clipped = call.clip ? clipPixels(*call.clip) : area;
                if (SDL_IntersectRect(&clipped, &area, &bounds) != SDL_TRUE) {
                    bounds = SDL_Rect{0, 0, 0, 0};
                }
                continue;
            }
            if (i < from || bounds.w <= 0 || bounds.h <= 0 || !touches(call.box, bounds)) {
                continue;
            }
            if (!SDL_RectEquals(&bounds, &applied)) {
                SDL_RenderSetClipRect(renderer, &bounds);
                applied = bounds;
            }
            drawWithin(call, bounds);
            ++drawnCalls;
        }
    }
    return true;
}

void SdlRenderer::draw(const DrawCall& call)
{
    switch (call.kind) {
    case DrawCall::Kind::Clear:
        clear(call.color);
        break;
    case DrawCall::Kind::Fill:
        fillRectNow(call.target, call.color);
        break;
    case DrawCall::Kind::Clip:
        applyClip(call.clip);
        break;
    case DrawCall::Kind::TextureRect:
        if (call.texture != nullptr) {
            drawTextureRectNow(*call.texture, call.source, call.target, call.degrees, call.flipX, call.flipY,
                               call.color, call.blend);
        }
        break;
    case DrawCall::Kind::Triangles:
        if (call.clippable) {
            drawQuads(call.texture, call.quads, call.blend, nullptr);
        } else {
            drawGeometry(call.texture, call.vertices, call.indices, call.blend, call.reduction);
        }
        break;
    }
}

void SdlRenderer::keep(std::size_t count)
{
    if (cacheTexture == nullptr) {
        int width = 0;
        int height = 0;
        SDL_QueryTexture(frameTexture, nullptr, nullptr, &width, &height);
        cacheTexture = SDL_CreateTexture(renderer, framePixelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
        if (cacheTexture == nullptr) {
            spdlog::warn("No kept picture of {}x{}: {}", width, height, SDL_GetError());
            return;
        }
    }
    SDL_Rect clip{0, 0, 0, 0};
    const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer, &clip);
    copyWhole(frameTexture, cacheTexture);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    cached.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count));
}

void SdlRenderer::copyWhole(SDL_Texture* from, SDL_Texture* to)
{
    SDL_SetRenderTarget(renderer, to);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, from, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, frameTexture);
    SDL_RenderSetClipRect(renderer, nullptr);
}

bool SdlRenderer::ensureFrameTargets()
{
    int width = 0;
    int height = 0;
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalWidth, &logicalHeight);
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0
        || (logicalWidth != 0 && (logicalWidth != width || logicalHeight != height))) {
        // A scaled output would be drawn at another size than it is shown.
        dropFrameTargets();
        return false;
    }
    if (frameTexture != nullptr) {
        int frameWidth = 0;
        int frameHeight = 0;
        SDL_QueryTexture(frameTexture, nullptr, nullptr, &frameWidth, &frameHeight);
        if (frameWidth == width && frameHeight == height) {
            return true;
        }
        dropFrameTargets();
    }
    frameTexture = SDL_CreateTexture(renderer, framePixelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (frameTexture == nullptr && framePixelFormat != SDL_PIXELFORMAT_ARGB8888) {
        framePixelFormat = SDL_PIXELFORMAT_ARGB8888;
        frameTexture = SDL_CreateTexture(renderer, framePixelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    }
    if (frameTexture == nullptr) {
        spdlog::warn("No frame cache of {}x{}: {}", width, height, SDL_GetError());
        dropFrameTargets();
        frameCacheEnabled = false;
        return false;
    }
    return true;
}

void SdlRenderer::dropFrameTargets()
{
    if (frameTexture != nullptr) {
        SDL_DestroyTexture(frameTexture);
        frameTexture = nullptr;
    }
    if (cacheTexture != nullptr) {
        SDL_DestroyTexture(cacheTexture);
        cacheTexture = nullptr;
    }
    cached.clear();
    previousKeys.clear();
    previousCalls.clear();
}

SDL_Rect SdlRenderer::clipPixels(const Rect& pixels)
{
    return SDL_Rect{static_cast<int>(std::floor(pixels.getMinX())), static_cast<int>(std::floor(pixels.getMinY())),
                    static_cast<int>(std::ceil(pixels.size.width)), static_cast<int>(std::ceil(pixels.size.height))};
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

void SdlRenderer::drawTrianglesNow(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                                   const std::vector<int>& indices, BlendMode blend)
{
    if (quadsAsBlits(texture, vertices, indices, scratchQuads)) {
        drawQuads(texture, scratchQuads, blend, nullptr);
        return;
    }
    drawGeometry(texture, vertices, indices, blend, reductionOf(texture, vertices, indices));
}

bool SdlRenderer::quadsAsBlits(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                               const std::vector<int>& indices, std::vector<QuadBlit>& quads) const
{
    // Only in software, where SDL fills triangles pixel by pixel; a
    // graphics card draws them as fast as blits, and a scaled output would
    // scale the copies a second time.
    quads.clear();
    constexpr std::size_t kQuadIndices = 6;
    if (!software || !outputUnscaled || indices.empty() || indices.size() % kQuadIndices != 0) {
        return false;
    }
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            return false;
        }
    }
    const float textureWidth = texture != nullptr ? static_cast<float>(texture->getPixelsWide()) : kWhiteSize;
    const float textureHeight = texture != nullptr ? static_cast<float>(texture->getPixelsHigh()) : kWhiteSize;
    quads.reserve(indices.size() / kQuadIndices);
    for (std::size_t first = 0; first < indices.size(); first += kQuadIndices) {
        // The four corners, once each: the two triangles share a diagonal.
        std::array<int, 4> corners{};
        std::size_t cornerCount = 0;
        for (std::size_t k = 0; k < kQuadIndices; ++k) {
            const int index = indices[first + k];
            const auto end = corners.begin() + static_cast<std::ptrdiff_t>(cornerCount);
            if (std::find(corners.begin(), end, index) == end) {
                if (cornerCount == corners.size()) {
                    return false;
                }
                corners[cornerCount++] = index;
            }
        }
        if (cornerCount != corners.size()) {
            return false;
        }
        const RenderVertex& a = vertices[static_cast<std::size_t>(corners[0])];
        float left = a.x;
        float right = a.x;
        float top = a.y;
        float bottom = a.y;
        for (int index : corners) {
            const RenderVertex& v = vertices[static_cast<std::size_t>(index)];
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            top = std::min(top, v.y);
            bottom = std::max(bottom, v.y);
        }
        if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) {
            return false;
        }
        // A whole pixel's edge with that noise on it is the edge.
        const auto snapped = [](float edge) { return near(edge, std::round(edge)) ? std::round(edge) : edge; };
        // Each corner of an upright rectangle once, one colour, and texture
        // coordinates on a rectangle of the picture (which may lie in the
        // quad turned by quarters or mirrored).
        const SDL_Color color{Color::toByte(a.color.r), Color::toByte(a.color.g), Color::toByte(a.color.b),
                              Color::toByte(a.color.a)};
        // The texture coordinates at each corner of the rectangle (left top,
        // right top, left bottom, right bottom).
        std::array<std::pair<float, float>, 4> at{};
        unsigned seen = 0;
        for (int index : corners) {
            const RenderVertex& v = vertices[static_cast<std::size_t>(index)];
            const bool atLeft = near(v.x, left);
            const bool atTop = near(v.y, top);
            if ((!atLeft && !near(v.x, right)) || (!atTop && !near(v.y, bottom))) {
                return false;
            }
            const unsigned corner = (atLeft ? 0u : 1u) | (atTop ? 0u : 2u);
            if ((seen & (1u << corner)) != 0) {
                return false;
            }
            seen |= 1u << corner;
            if (Color::toByte(v.color.r) != color.r || Color::toByte(v.color.g) != color.g
                || Color::toByte(v.color.b) != color.b || Color::toByte(v.color.a) != color.a) {
                return false;
            }
            if (v.u < 0.0f || v.u > 1.0f || v.v < 0.0f || v.v > 1.0f) {
                return false;
            }
            at[corner] = {v.u, v.v};
        }
        float u0 = 0.0f;
        float v0 = 0.0f;
        float u1 = 1.0f;
        float v1 = 1.0f;
        QuadBlit quad;
        // Where a plain colour's texture coordinates run (a turned cover) does not show.
        if (texture != nullptr) {
            const auto orientation = quadOrientation(at, u0, v0, u1, v1);
            if (!orientation) {
                return false;
            }
            quad.turns = orientation->first;
            quad.flipX = orientation->second;
        }
        std::array<int, 3> common{};
        std::size_t commonCount = 0;
        for (std::size_t k = first; k < first + 3; ++k) {
            const auto second = indices.begin() + static_cast<std::ptrdiff_t>(first + 3);
            const auto shown = common.begin() + static_cast<std::ptrdiff_t>(commonCount);
            if (std::find(second, second + 3, indices[k]) != second + 3
                && std::find(common.begin(), shown, indices[k]) == shown) {
                common[commonCount++] = indices[k];
            }
        }
        if (commonCount != 2) {
            return false;
        }
        const RenderVertex& p = vertices[static_cast<std::size_t>(common[0])];
        const RenderVertex& q = vertices[static_cast<std::size_t>(common[1])];
        if (near(p.x, q.x) || near(p.y, q.y)) {
            return false;
        }
        // Whole pixels as SDL's software renderer takes a float rectangle
        // and a source within the texture.
        quad.from.x = static_cast<int>(u0 * textureWidth);
        quad.from.y = static_cast<int>(v0 * textureHeight);
        quad.from.w = static_cast<int>(u1 * textureWidth - static_cast<float>(quad.from.x));
        quad.from.h = static_cast<int>(v1 * textureHeight - static_cast<float>(quad.from.y));
        left = snapped(left);
        top = snapped(top);
        right = snapped(right);
        bottom = snapped(bottom);
        quad.at = SDL_Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                           static_cast<int>(bottom - top)};
        quad.color = color;
        if (quad.from.w <= 0 || quad.from.h <= 0 || static_cast<long>(quad.at.w) * quad.at.h > kMostScaledCopyPixels) {
            return false;
        }
        if (quad.at.w > 0 && quad.at.h > 0) {
            quads.push_back(quad);
        }
    }
    return true;
}

std::optional<std::pair<int, bool>> SdlRenderer::quadOrientation(const std::array<std::pair<float, float>, 4>& at,
                                                                 float& u0, float& v0, float& u1, float& v1)
{
    u0 = u1 = at[0].first;
    v0 = v1 = at[0].second;
    for (const auto& [u, v] : at) {
        u0 = std::min(u0, u);
        u1 = std::max(u1, u);
        v0 = std::min(v0, v);
        v1 = std::max(v1, v);
    }
    if (u1 <= u0 || v1 <= v0) {
        return std::nullopt;
    }
    // Each corner's place in the picture, 0 or 1 across and down; it must be
    // one of the picture's corners.
    std::array<std::pair<int, int>, 4> source{};
    for (std::size_t corner = 0; corner < at.size(); ++corner) {
        const auto& [u, v] = at[corner];
        if ((u != u0 && u != u1) || (v != v0 && v != v1)) {
            return std::nullopt;
        }
        source[corner] = {u == u1 ? 1 : 0, v == v1 ? 1 : 0};
    }
    // The picture mirrored across (or not), then turned clockwise by
    // quarters, as the turned copies are made: upright first.
    for (int turns = 0; turns < 4; ++turns) {
        for (const bool flipX : {false, true}) {
            bool matches = true;
            for (std::size_t corner = 0; corner < at.size() && matches; ++corner) {
                const int a = flipX ? 1 - source[corner].first : source[corner].first;
                const int b = source[corner].second;
                const std::array<std::pair<int, int>, 4> turned{{{a, b}, {1 - b, a}, {1 - a, 1 - b}, {b, 1 - a}}};
                const auto& [x, y] = turned[static_cast<std::size_t>(turns)];
                matches = x == static_cast<int>(corner & 1u) && y == static_cast<int>(corner >> 1u);
            }
            if (matches) {
                return std::pair{turns, flipX};
            }
        }
    }
    return std::nullopt;
}

void SdlRenderer::drawQuads(const Texture2D* texture, const std::vector<QuadBlit>& quads, BlendMode blend,
                            const SDL_Rect* bounds)
{
    SDL_Texture* source = texture != nullptr ? textureFor(*texture) : whiteTexture();
    if (source == nullptr) {
        return;
    }
    // The plain white texture has no serial of its own.
    const std::int64_t serial = texture != nullptr ? static_cast<std::int64_t>(texture->getSerial()) : -1;
    // Many glowing quads over one another (a fire's puffs): summed once into
    // a picture of their box, which every rectangle redrawn adds clipped.
    if (blend == BlendMode::Additive && quads.size() >= kLeastSummedQuads && drawSummedQuads(source, serial, quads)) {
        return;
    }
    const SDL_BlendMode mode = toSdl(blend);
    for (const QuadBlit& quad : quads) {
        if (bounds != nullptr && !touches(quad.at, *bounds)) {
            continue;
        }
        SDL_Texture* drawn = source;
        const SDL_Rect* from = &quad.from;
        if (quad.turns != 0 || quad.flipX) {
            // Made at its size before turning.
            const bool across = quad.turns % 2 == 1;
            drawn = turnedCopy(serial, source, quad.from, across ? quad.at.h : quad.at.w,
                               across ? quad.at.w : quad.at.h, quad.turns, quad.flipX, false);
            from = nullptr;
            if (drawn == nullptr) {
                continue;
            }
        } else if (quad.at.w != quad.from.w || quad.at.h != quad.from.h) {
            drawn = copyAtSize(serial, source, quad.from, quad.at.w, quad.at.h);
            from = nullptr;
            if (drawn == nullptr) {
                continue;
            }
        }
        SDL_SetTextureBlendMode(drawn, mode);
        SDL_SetTextureColorMod(drawn, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(drawn, quad.color.a);
        if (SDL_RenderCopy(renderer, drawn, from, &quad.at) != 0) {
            spdlog::warn("SDL_RenderCopy failed: {}", SDL_GetError());
        }
    }
}

void SdlRenderer::drawGeometry(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                               const std::vector<int>& indices, BlendMode blend, int reduction)
{
    // Plain colour goes through a white texture too: the software renderer
    // blends untextured triangles only one way. Callers give such triangles
    // texture coordinates that span the texture (a quad's corners 0..1).
    SDL_Texture* sdlTexture = texture != nullptr ? textureFor(*texture) : whiteTexture();
    if (sdlTexture == nullptr) {
        return;
    }
    if (texture != nullptr && reduction > 1) {
        if (SDL_Texture* reduced = reducedCopy(*texture, reduction)) {
            sdlTexture = reduced;
        }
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

void SdlRenderer::drawTextureRectNow(const Texture2D& texture, const Rect& source, const Rect& target, double degrees,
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
    int result = 0;
    if (const auto scaled = scaledBlit(texture, sdlTexture, from, target, degrees, flipX, flipY)) {
        SDL_SetTextureBlendMode(scaled->texture, copy ? SDL_BLENDMODE_NONE : toSdl(blend));
        SDL_SetTextureColorMod(scaled->texture, Color::toByte(color.r), Color::toByte(color.g), Color::toByte(color.b));
        SDL_SetTextureAlphaMod(scaled->texture, alpha);
        if (SDL_RenderCopy(renderer, scaled->texture, nullptr, &scaled->target) != 0) {
            spdlog::warn("SDL_RenderCopy failed: {}", SDL_GetError());
        }
        return;
    }
    if (drawsTurned(degrees, flipX, flipY) && drawTurned(texture, from, target, degrees, flipX, flipY, color, blend)) {
        return;
    }
    const SDL_FRect to{static_cast<float>(target.getMinX()), static_cast<float>(target.getMinY()),
                       static_cast<float>(target.size.width), static_cast<float>(target.size.height)};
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

bool SdlRenderer::drawsFromScaledCopy(const Rect& source, const Rect& target, double degrees, bool flipX,
                                      bool flipY) const
{
    const auto turns = quarterTurns(degrees);
    if (!software || !outputUnscaled || !turns) {
        return false;
    }
    const long width = std::lround(target.size.width);
    const long height = std::lround(target.size.height);
    const bool stretched = std::abs(target.size.width - std::round(source.size.width)) >= 1e-6
        || std::abs(target.size.height - std::round(source.size.height)) >= 1e-6;
    return (stretched || *turns != 0 || flipX || flipY) && width > 0 && height > 0
        && width * height <= kMostScaledCopyPixels;
}

std::optional<int> SdlRenderer::quarterTurns(double degrees)
{
    const double quarters = degrees / 90.0;
    const double whole = std::round(quarters);
    if (!std::isfinite(quarters) || std::abs(quarters - whole) > 1e-9 || std::abs(whole) > 1e9) {
        return std::nullopt;
    }
    return static_cast<int>(((static_cast<long>(whole) % 4) + 4) % 4);
}

bool SdlRenderer::drawsTurned(double degrees, bool flipX, bool flipY) const
{
    return software && outputUnscaled && std::isfinite(degrees) && (degrees != 0.0 || flipX || flipY);
}

bool SdlRenderer::drawTurned(const Texture2D& texture, const SDL_Rect& from, const Rect& target, double degrees,
                             bool flipX, bool flipY, const Color& color, BlendMode blend)
{
    const Image& image = texture.getImage();
    if (!std::isfinite(target.getMinX()) || !std::isfinite(target.getMinY()) || !std::isfinite(target.size.width)
        || !std::isfinite(target.size.height) || from.x < 0 || from.y < 0 || from.w <= 0 || from.h <= 0
        || from.x + from.w > image.getWidth() || from.y + from.h > image.getHeight()) {
        return false;
    }
    if (target.size.width <= 0.0 || target.size.height <= 0.0) {
        return true;
    }
    const double radians = degrees * M_PI / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    const double centreX = target.getMidX();
    const double centreY = target.getMidY();
    const double halfWidth = (std::abs(cosine) * target.size.width + std::abs(sine) * target.size.height) / 2.0;
    const double halfHeight = (std::abs(sine) * target.size.width + std::abs(cosine) * target.size.height) / 2.0;
    // Only the pixels that can be seen: within the target and the clip.
    SDL_Rect view{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &view);
    SDL_Rect area{0, 0, view.w, view.h};
    if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
        SDL_Rect clip{0, 0, 0, 0};
        SDL_RenderGetClipRect(renderer, &clip);
        if (SDL_IntersectRect(&area, &clip, &area) != SDL_TRUE) {
            return true;
        }
    }
    const auto pixel = [](double value) { return static_cast<int>(std::clamp(value, -1e6, 1e6)); };
    const SDL_Rect box{pixel(std::floor(centreX - halfWidth)), pixel(std::floor(centreY - halfHeight)),
                       pixel(std::ceil(centreX + halfWidth)) - pixel(std::floor(centreX - halfWidth)),
                       pixel(std::ceil(centreY + halfHeight)) - pixel(std::floor(centreY - halfHeight))};
    if (SDL_IntersectRect(&area, &box, &area) != SDL_TRUE) {
        return true;
    }
    // A target pixel's centre, taken back about the rectangle's centre by
    // the turn, lands on the picture at (u, v). Along a row both move by a
    // fixed step, added in fixed point from the row's first pixel of the
    // whole turned rectangle, so a pixel reads the same picture pixel
    // whether the rectangle is drawn whole or clipped.
    const double scaleX = from.w / target.size.width;
    const double scaleY = from.h / target.size.height;
    const auto place = [&](int x, int y) {
        const double dx = x + 0.5 - centreX;
        const double dy = y + 0.5 - centreY;
        const double alongX = dx * cosine + dy * sine;
        const double alongY = dy * cosine - dx * sine;
        return std::pair<double, double>{(flipX ? -alongX : alongX) * scaleX + from.w / 2.0,
                                         (flipY ? -alongY : alongY) * scaleY + from.h / 2.0};
    };
    // The places are affine, so the box's corners bound them all.
    for (const auto& [x, y] : {std::pair{box.x, box.y}, std::pair{box.x + box.w, box.y},
                               std::pair{box.x, box.y + box.h}, std::pair{box.x + box.w, box.y + box.h}}) {
        const auto [u, v] = place(x, y);
        if (!(std::abs(u) < kMostTurnedPlace && std::abs(v) < kMostTurnedPlace)) {
            return false;
        }
    }
    const auto fixed = [](double value) { return static_cast<std::int64_t>(std::llround(value * kTurnedFixedOne)); };
    const std::int64_t stepU = fixed((flipX ? -cosine : cosine) * scaleX);
    const std::int64_t stepV = fixed((flipY ? sine : -sine) * scaleY);
    const auto pictureWidth = static_cast<std::uint64_t>(from.w) << kTurnedFixedBits;
    const auto pictureHeight = static_cast<std::uint64_t>(from.h) << kTurnedFixedBits;
    if (turnedCanvas == nullptr || area.w > turnedCanvasWidth || area.h > turnedCanvasHeight) {
        // With room to spare, so a turn a pixel wider does not make it again.
        const auto roomy = [](int side) {
            return (side + kTurnedCanvasStep - 1) / kTurnedCanvasStep * kTurnedCanvasStep;
        };
        const int width = std::max(roomy(area.w), turnedCanvasWidth);
        const int height = std::max(roomy(area.h), turnedCanvasHeight);
        SDL_Texture* canvas =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (canvas == nullptr) {
            return false;
        }
        if (turnedCanvas != nullptr) {
            SDL_DestroyTexture(turnedCanvas);
        }
        turnedCanvas = canvas;
        turnedCanvasWidth = width;
        turnedCanvasHeight = height;
    }
    void* locked = nullptr;
    int pitch = 0;
    const SDL_Rect drawn{0, 0, area.w, area.h};
    if (SDL_LockTexture(turnedCanvas, &drawn, &locked, &pitch) != 0) {
        return false;
    }
    const std::uint8_t* pixels = image.data();
    const auto imageWidth = static_cast<std::size_t>(image.getWidth());
    for (int row = 0; row < area.h; ++row) {
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(locked) + static_cast<std::ptrdiff_t>(row) * pitch);
        const auto [rowU, rowV] = place(box.x, area.y + row);
        std::int64_t u = fixed(rowU) + stepU * (area.x - box.x);
        std::int64_t v = fixed(rowV) + stepV * (area.x - box.x);
        for (int column = 0; column < area.w; ++column, u += stepU, v += stepV) {
            // Left of or above the picture, the place is negative: as unsigned, beyond it.
            if (static_cast<std::uint64_t>(u) >= pictureWidth || static_cast<std::uint64_t>(v) >= pictureHeight) {
                out[column] = 0;
                continue;
            }
            const std::size_t x = static_cast<std::size_t>(from.x) + static_cast<std::size_t>(u >> kTurnedFixedBits);
            const std::size_t y = static_cast<std::size_t>(from.y) + static_cast<std::size_t>(v >> kTurnedFixedBits);
            out[column] = argbOf(pixels + (y * imageWidth + x) * 4);
        }
    }
    SDL_UnlockTexture(turnedCanvas);
    keepCopiesOf(texture.getSerial(), from);
    // The corners around the turned picture are clear: blended, never copied.
    SDL_SetTextureBlendMode(turnedCanvas, toSdl(blend));
    SDL_SetTextureColorMod(turnedCanvas, Color::toByte(color.r), Color::toByte(color.g), Color::toByte(color.b));
    SDL_SetTextureAlphaMod(turnedCanvas, Color::toByte(color.a));
    if (SDL_RenderCopy(renderer, turnedCanvas, &drawn, &area) != 0) {
        spdlog::warn("SDL_RenderCopy failed: {}", SDL_GetError());
    }
    return true;
}

void SdlRenderer::keepCopiesOf(std::uint64_t serial, const SDL_Rect& from)
{
    const auto picture = static_cast<std::int64_t>(serial);
    for (auto it = scaledCopies.lower_bound(ScaledCopyKey{picture, from.x, from.y, from.w, from.h, 0, 0, 0});
         it != scaledCopies.end() && it->first[0] == picture; ++it) {
        if (it->first[1] == from.x && it->first[2] == from.y && it->first[3] == from.w && it->first[4] == from.h) {
            it->second.lastFrame = frameNumber;
        }
    }
}

std::optional<SdlRenderer::ScaledBlit> SdlRenderer::scaledBlit(const Texture2D& texture, SDL_Texture* source,
                                                               const SDL_Rect& from, const Rect& target, double degrees,
                                                               bool flipX, bool flipY)
{
    if (!drawsFromScaledCopy(Rect{Point{0, 0}, Size{static_cast<double>(from.w), static_cast<double>(from.h)}}, target,
                             degrees, flipX, flipY)) {
        return std::nullopt;
    }
    // The copy's place and size in whole pixels, cut toward zero as SDL's
    // software renderer cuts a float rectangle, so the copy covers exactly
    // the pixels a direct stretch would (and stays inside the call's box).
    const int width = static_cast<int>(target.size.width);
    const int height = static_cast<int>(target.size.height);
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const int turns = quarterTurns(degrees).value_or(0);
    SDL_Rect at{static_cast<int>(target.getMinX()), static_cast<int>(target.getMinY()), width, height};
    if (turns % 2 == 1) {
        // Turned a quarter about the rectangle's centre: as wide as it was high.
        at = SDL_Rect{static_cast<int>(target.getMidX() - height / 2.0),
                      static_cast<int>(target.getMidY() - width / 2.0), height, width};
    }
    SDL_Texture* copy = turns == 0 && !flipX && !flipY
        ? copyAtSize(static_cast<std::int64_t>(texture.getSerial()), source, from, width, height)
        : turnedCopy(static_cast<std::int64_t>(texture.getSerial()), source, from, width, height, turns, flipX, flipY);
    if (copy == nullptr) {
        return std::nullopt;
    }
    return ScaledBlit{copy, at};
}

SDL_Texture* SdlRenderer::copyAtSize(std::int64_t serial, SDL_Texture* source, const SDL_Rect& from, int width,
                                     int height)
{
    const ScaledCopyKey key{serial, from.x, from.y, from.w, from.h, width, height, 0};
    auto found = scaledCopies.find(key);
    if (found == scaledCopies.end()) {
        SDL_Texture* made = stretchedCopy(source, from, width, height);
        if (made == nullptr) {
            return nullptr;
        }
        found = keepScaledCopy(key, made, static_cast<long>(width) * height);
    }
    found->second.lastFrame = frameNumber;
    return found->second.texture;
}

int SdlRenderer::reductionOf(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                             const std::vector<int>& indices) const
{
    // SDL samples one pixel of the picture for each pixel drawn: a picture
    // drawn at a third of its size is read at scattered pixels, which costs
    // a cache miss a pixel and shimmers as it moves.
    if (texture == nullptr || !software || !outputUnscaled) {
        return 1;
    }
    const double width = texture->getPixelsWide();
    const double height = texture->getPixelsHigh();
    double drawn = 0.0;
    double read = 0.0;
    const auto valid = [&](int index) { return index >= 0 && static_cast<std::size_t>(index) < vertices.size(); };
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3) {
        if (!valid(indices[first]) || !valid(indices[first + 1]) || !valid(indices[first + 2])) {
            return 1;
        }
        const RenderVertex& a = vertices[static_cast<std::size_t>(indices[first])];
        const RenderVertex& b = vertices[static_cast<std::size_t>(indices[first + 1])];
        const RenderVertex& c = vertices[static_cast<std::size_t>(indices[first + 2])];
        // Twice the triangle's area on the screen and in the picture.
        drawn += std::abs(double{b.x - a.x} * (c.y - a.y) - double{c.x - a.x} * (b.y - a.y));
        read += std::abs(double{b.u - a.u} * (c.v - a.v) - double{c.u - a.u} * (b.v - a.v)) * width * height;
    }
    // Halved while at least four of its pixels fall to each pixel drawn.
    int factor = 1;
    while (factor < kMostReduction && drawn > 0.0 && read >= 4.0 * factor * factor * drawn) {
        factor *= 2;
    }
    return std::isfinite(read) ? factor : 1;
}

SDL_Texture* SdlRenderer::reducedCopy(const Texture2D& texture, int factor)
{
    const int reducedWidth = (texture.getPixelsWide() + factor - 1) / factor;
    const int reducedHeight = (texture.getPixelsHigh() + factor - 1) / factor;
    // A copy beyond the budget would be dropped and made again every frame.
    if (static_cast<long>(reducedWidth) * reducedHeight > kMostScaledCopyPixels) {
        return nullptr;
    }
    const ScaledCopyKey key{static_cast<std::int64_t>(texture.getSerial()),
                            0,
                            0,
                            texture.getPixelsWide(),
                            texture.getPixelsHigh(),
                            reducedWidth,
                            reducedHeight,
                            kReducedCopy};
    auto found = scaledCopies.find(key);
    if (found == scaledCopies.end()) {
        const Image reduced = texture.getImage().reduced(factor);
        SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                              reduced.getWidth(), reduced.getHeight());
        if (made == nullptr) {
            return nullptr;
        }
        if (SDL_UpdateTexture(made, nullptr, reduced.data(), reduced.getPitch()) != 0) {
            SDL_DestroyTexture(made);
            return nullptr;
        }
        found = keepScaledCopy(key, made, static_cast<long>(reducedWidth) * reducedHeight);
    }
    found->second.lastFrame = frameNumber;
    return found->second.texture;
}

SDL_Texture* SdlRenderer::stretchedCopy(SDL_Texture* source, const SDL_Rect& from, int width, int height)
{
    SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (made == nullptr) {
        return nullptr;
    }
    // Stretched once, as it comes, into the copy.
    const TargetSwitch into(renderer, made);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_RenderCopy(renderer, source, &from, nullptr);
    return made;
}

bool SdlRenderer::turnedPixels(SDL_Texture* source, const SDL_Rect& from, int width, int height, int turns, bool flipX,
                               bool flipY, std::vector<Uint32>& turned)
{
    SDL_Texture* upright = stretchedCopy(source, from, width, height);
    if (upright == nullptr) {
        return false;
    }
    std::vector<Uint32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    int read = 0;
    {
        const TargetSwitch into(renderer, upright);
        read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    }
    SDL_DestroyTexture(upright);
    if (read != 0) {
        return false;
    }
    if (turns == 0 && !flipX && !flipY) {
        turned = std::move(pixels);
        return true;
    }
    const int turnedWidth = turns % 2 == 1 ? height : width;
    turned.assign(pixels.size(), 0);
    for (int y = 0; y < height; ++y) {
        const int v = flipY ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            const int u = flipX ? width - 1 - x : x;
            // Mirrored within its rectangle first, then turned clockwise
            // on the screen, as SDL does.
            int toX = u;
            int toY = v;
            switch (turns) {
            case 1:
                toX = height - 1 - v;
                toY = u;
                break;
            case 2:
                toX = width - 1 - u;
                toY = height - 1 - v;
                break;
            case 3:
                toX = v;
                toY = width - 1 - u;
                break;
            default:
                break;
            }
            turned[static_cast<std::size_t>(toY) * static_cast<std::size_t>(turnedWidth)
                   + static_cast<std::size_t>(toX)] =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        }
    }
    return true;
}

SDL_Texture* SdlRenderer::turnedCopy(std::int64_t serial, SDL_Texture* source, const SDL_Rect& from, int width,
                                     int height, int turns, bool flipX, bool flipY)
{
    const ScaledCopyKey key{serial, from.x, from.y, from.w,
                            from.h, width,  height, 1 + turns * 4 + (flipX ? 1 : 0) * 2 + (flipY ? 1 : 0) * 16};
    auto found = scaledCopies.find(key);
    if (found == scaledCopies.end()) {
        // SDL's software renderer turns or mirrors a picture by making and
        // clearing a surface for every blit: it is done here once, pixel
        // for pixel, on the picture stretched to its drawn size.
        std::vector<Uint32> turned;
        if (!turnedPixels(source, from, width, height, turns, flipX, flipY, turned)) {
            return nullptr;
        }
        const int turnedWidth = turns % 2 == 1 ? height : width;
        const int turnedHeight = turns % 2 == 1 ? width : height;
        SDL_Texture* made =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, turnedWidth, turnedHeight);
        if (made == nullptr) {
            return nullptr;
        }
        if (SDL_UpdateTexture(made, nullptr, turned.data(), turnedWidth * 4) != 0) {
            SDL_DestroyTexture(made);
            return nullptr;
        }
        found = keepScaledCopy(key, made, static_cast<long>(width) * height);
    }
    found->second.lastFrame = frameNumber;
    return found->second.texture;
}

const std::vector<Uint32>* SdlRenderer::quadPixels(std::int64_t serial, SDL_Texture* source, const QuadBlit& quad)
{
    const bool across = quad.turns % 2 == 1;
    const int width = across ? quad.at.h : quad.at.w;
    const int height = across ? quad.at.w : quad.at.h;
    const ScaledCopyKey key{serial,      quad.from.x, quad.from.y, quad.from.w,
                            quad.from.h, width,       height,      quad.turns * 4 + (quad.flipX ? 2 : 0)};
    auto found = pixelCopies.find(key);
    if (found == pixelCopies.end()) {
        std::vector<Uint32> pixels;
        if (!turnedPixels(source, quad.from, width, height, quad.turns, quad.flipX, false, pixels)) {
            return nullptr;
        }
        pixelCopyPixels += static_cast<long>(pixels.size());
        found = pixelCopies.emplace(key, PixelCopy{std::move(pixels), frameNumber}).first;
    }
    found->second.lastFrame = frameNumber;
    return &found->second.pixels;
}

bool SdlRenderer::drawSummedQuads(SDL_Texture* source, std::int64_t serial, const std::vector<QuadBlit>& quads)
{
    SDL_Rect view{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &view);
    view.x = 0;
    view.y = 0;
    KeyHash hash;
    hash.add(serial);
    hash.add(view);
    for (const QuadBlit& quad : quads) {
        hash.add(quad.at);
        hash.add(quad.from);
        hash.add(quad.color);
        hash.add(quad.turns);
        hash.add(quad.flipX);
    }
    const std::uint64_t key = hash.value();
    auto summed = std::find_if(summedQuads.begin(), summedQuads.end(),
                               [key](const SummedQuads& entry) { return entry.key == key; });
    if (summed == summedQuads.end()) {
        SDL_Rect box{0, 0, 0, 0};
        for (const QuadBlit& quad : quads) {
            SDL_UnionRect(&box, &quad.at, &box);
        }
        if (SDL_IntersectRect(&box, &view, &box) != SDL_TRUE) {
            return true; // nothing of it in view
        }
        // Sums that stop at 255 give the same however they are grouped.
        const auto width = static_cast<std::size_t>(box.w);
        summedScratch.assign(width * static_cast<std::size_t>(box.h), 0xFF000000u);
        for (const QuadBlit& quad : quads) {
            SDL_Rect part{0, 0, 0, 0};
            if (SDL_IntersectRect(&quad.at, &box, &part) != SDL_TRUE) {
                continue;
            }
            const std::vector<Uint32>* pixels = quadPixels(serial, source, quad);
            if (pixels == nullptr) {
                return false;
            }
            for (int y = part.y; y < part.y + part.h; ++y) {
                const Uint32* from = pixels->data()
                    + static_cast<std::size_t>(y - quad.at.y) * static_cast<std::size_t>(quad.at.w)
                    + static_cast<std::size_t>(part.x - quad.at.x);
                Uint32* to = summedScratch.data() + static_cast<std::size_t>(y - box.y) * width
                    + static_cast<std::size_t>(part.x - box.x);
                addGlowRow(from, to, part.w, quad.color.r, quad.color.g, quad.color.b, quad.color.a);
            }
        }
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
        if (texture == nullptr) {
            return false;
        }
        if (SDL_UpdateTexture(texture, nullptr, summedScratch.data(), box.w * 4) != 0) {
            SDL_DestroyTexture(texture);
            return false;
        }
        // Opaque, so SDL adds the sums as they are.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
        summedQuads.push_back(SummedQuads{key, texture, box, frameNumber});
        summed = summedQuads.end() - 1;
    }
    summed->lastFrame = frameNumber;
    if (SDL_RenderCopy(renderer, summed->texture, nullptr, &summed->box) != 0) {
        spdlog::warn("SDL_RenderCopy failed: {}", SDL_GetError());
    }
    return true;
}

std::map<SdlRenderer::ScaledCopyKey, SdlRenderer::ScaledCopy>::iterator
SdlRenderer::keepScaledCopy(const ScaledCopyKey& key, SDL_Texture* texture, long pixels)
{
    scaledCopyPixels += pixels;
    return scaledCopies.emplace(key, ScaledCopy{texture, frameNumber, pixels}).first;
}

void SdlRenderer::dropStaleScaledCopies()
{
    // A fire's sums serve the frame they were made for (and its redraws).
    for (auto it = summedQuads.begin(); it != summedQuads.end();) {
        if (it->lastFrame + 1 < frameNumber) {
            SDL_DestroyTexture(it->texture);
            it = summedQuads.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pixelCopies.begin(); it != pixelCopies.end();) {
        if (frameNumber - it->second.lastFrame > kScaledCopyFrames) {
            pixelCopyPixels -= static_cast<long>(it->second.pixels.size());
            it = pixelCopies.erase(it);
        } else {
            ++it;
        }
    }
    while (pixelCopyPixels > kMostScaledCopiesPixels && !pixelCopies.empty()) {
        auto oldest = std::min_element(pixelCopies.begin(), pixelCopies.end(), [](const auto& a, const auto& b) {
            return a.second.lastFrame < b.second.lastFrame;
        });
        pixelCopyPixels -= static_cast<long>(oldest->second.pixels.size());
        pixelCopies.erase(oldest);
    }
    for (auto it = scaledCopies.begin(); it != scaledCopies.end();) {
        if (frameNumber - it->second.lastFrame > kScaledCopyFrames) {
            scaledCopyPixels -= it->second.pixels;
            SDL_DestroyTexture(it->second.texture);
            it = scaledCopies.erase(it);
        } else {
            ++it;
        }
    }
    while (scaledCopyPixels > kMostScaledCopiesPixels && !scaledCopies.empty()) {
        auto oldest = std::min_element(scaledCopies.begin(), scaledCopies.end(), [](const auto& a, const auto& b) {
            return a.second.lastFrame < b.second.lastFrame;
        });
        scaledCopyPixels -= oldest->second.pixels;
        SDL_DestroyTexture(oldest->second.texture);
        scaledCopies.erase(oldest);
    }
}

void SdlRenderer::fillRectNow(const Rect& target, const Color& color)
{
    const SDL_FRect to{static_cast<float>(target.getMinX()), static_cast<float>(target.getMinY()),
                       static_cast<float>(target.size.width), static_cast<float>(target.size.height)};
    const Uint8 alpha = Color::toByte(color.a);
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, Color::toByte(color.r), Color::toByte(color.g), Color::toByte(color.b), alpha);
    SDL_RenderFillRectF(renderer, &to);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::applyClip(const std::optional<Rect>& pixels)
{
    if (!pixels) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const SDL_Rect clip = clipPixels(*pixels);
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
