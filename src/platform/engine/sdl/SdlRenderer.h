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
// With the frame cache on, a frame's calls are gathered and drawn at its end
// into a texture that keeps the last picture: calls that repeat the last
// frame's are not drawn again. The longest unchanged beginning of the frame
// (the background, mostly) is kept as a picture of its own; when the same
// calls as before come with some of them changed, only the rectangle they
// touch is redrawn, from that picture up. The picture is the same as drawn
// afresh: nothing whose pixels would move when clipped (a stretched or turned
// picture, triangles) is cut by the rectangle, which grows to hold it whole.
// Triangles that lie apart (the flakes of a snowfall, the flames of three
// fires) are parts of their call: a changed call damages only its parts'
// rectangles, and a rectangle grows to hold only the parts it touches, so
// particles spread over the frame do not make the whole frame redrawn.
// In software and where the output is not scaled, a stretched, mirrored or
// quarter-turned picture is blitted from a copy made once at its drawn size
// and turn (the board's candies are drawn smaller than their pictures, the
// split screen's halves are turned), so a rectangle cuts it pixel for pixel
// as any unscaled blit. So is each quad of a call of triangles that are
// all one-colour quads on upright rectangles (particles): SDL fills
// triangles pixel by pixel, and such a call clips like blits. Many additive
// quads (a fire's puffs) are summed once a frame into one picture, added as
// SDL would add them one by one. A few calls that changed inside the kept
// beginning (a clock under the board) are redrawn on the kept picture
// rather than dropping it.
// Owns the renderer; the SDL textures it makes hang off the Texture2D
// objects and die with whichever of the two goes first.
#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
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

    // A frame: cleared to `clearColor`, drawn, then put on the renderer's
    // own target by finishFrame (before presenting).
    void beginFrame(const Color& clearColor);
    void finishFrame();
    // Off by default; only where the renderer's output is not scaled. The
    // frame is drawn in `pixelFormat`, best the output's own, so showing it
    // is a plain copy.
    void setFrameCacheEnabled(bool enabled, Uint32 pixelFormat = SDL_PIXELFORMAT_ARGB8888);
    // Draw calls the last frame drew (the clear counts as one); calls of the
    // frame that the kept pictures already held are not counted.
    std::size_t getDrawnCallCount() const { return drawnCalls; }
    // Pixels the last frame drew again (the whole frame's when it was drawn
    // whole, none when it was the picture already there).
    long getRedrawnPixelCount() const { return redrawnPixels; }
    // Copies of stretched pictures at their drawn size kept now.
    std::size_t getScaledCopyCount() const { return scaledCopies.size(); }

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
    // A quad of two triangles that is an upright rectangle of one colour
    // (a particle): in software it is blitted from a copy of its picture at
    // its drawn size, which SDL draws faster than triangles and a clip cuts
    // pixel for pixel.
    struct QuadBlit {
        SDL_Rect at{0, 0, 0, 0};
        SDL_Rect from{0, 0, 0, 0};
        SDL_Color color{255, 255, 255, 255};
        // The picture mirrored across, then turned clockwise by quarters.
        int turns = 0;
        bool flipX = false;
    };
    // Triangles of a call that touch no other part of it, by their place
    // in the call's indices.
    struct Part {
        SDL_Rect box{0, 0, 0, 0};
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };
    // One call of a frame, kept until the frame is drawn.
    struct DrawCall {
        enum class Kind { Clear, Triangles, TextureRect, Fill, Clip };
        Kind kind = Kind::Clear;
        const Texture2D* texture = nullptr;
        Rect source;
        Rect target;
        double degrees = 0.0;
        bool flipX = false;
        bool flipY = false;
        Color color;
        BlendMode blend = BlendMode::Normal;
        std::optional<Rect> clip;
        std::vector<RenderVertex> vertices;
        std::vector<int> indices;
        // The pixels it may touch, and whether a clip leaves its other pixels as they are.
        SDL_Rect box{0, 0, 0, 0};
        bool clippable = true;
        // Only for triangles lying in more than one place.
        std::vector<Part> parts;
        // Triangles that are all quads drawn as blits (then clippable).
        std::vector<QuadBlit> quads;
        // Other triangles: how much they reduce their picture (reductionOf).
        int reduction = 1;
    };

    void record(DrawCall call);
    static std::uint64_t keyOf(const DrawCall& call);
    SDL_Rect boxOf(const DrawCall& call) const;
    SDL_Rect boxAround(double left, double top, double right, double bottom) const;
    void findParts(DrawCall& call) const;
    static void addDamage(const DrawCall& call, std::vector<SDL_Rect>& damage);
    // Many small rectangles as fewer larger ones, on a grid of tiles.
    std::vector<SDL_Rect> coarsen(const std::vector<SDL_Rect>& damage) const;
    // Joins rectangles that overlap where their union costs no more pixels
    // than the two; true when it joined any.
    static bool joinOverlapping(std::vector<SDL_Rect>& rects);
    // Grows `area` to hold whole every part it touches of the calls [from,
    // to) that a clip would cut (but clears, where they fill the area);
    // true when it grew (and may now touch more).
    bool growToHoldUncut(SDL_Rect& area, std::size_t from, std::size_t to, bool clearsFill) const;
    // Redraws the kept picture where its calls from `same` on differ from the
    // last frame's, adding the rectangles to `damage`; false when that does
    // not pay (and nothing was drawn).
    bool refreshKept(std::size_t same, std::vector<SDL_Rect>& damage);
    // Draws the call within `bounds` (the clip in force): of triangles in
    // parts, only the parts that touch it.
    void drawWithin(const DrawCall& call, const SDL_Rect& bounds);
    // Draws the gathered calls onto the frame's texture.
    void drawFrame();
    // Draws calls [from, calls.size()) after the kept beginning, keeping the
    // picture of the first `keep` calls on the way when that is more than kept.
    void drawWhole(std::size_t from, std::size_t keep);
    // The boxes of the calls that differ between this frame's calls
    // [start, end) and the last frame's [start, previousEnd); false when
    // there are too many to compare.
    bool damageBetween(std::size_t start, std::size_t end, std::size_t previousEnd, std::vector<SDL_Rect>& damage);
    // Redraws only the `damage` rectangles from the kept beginning up; false
    // when that does not pay.
    bool drawDamage(std::vector<SDL_Rect> damage, std::size_t from);
    void draw(const DrawCall& call);
    void keep(std::size_t count);
    bool ensureFrameTargets();
    void dropFrameTargets();
    void copyWhole(SDL_Texture* from, SDL_Texture* to);
    void applyClip(const std::optional<Rect>& pixels);
    static SDL_Rect clipPixels(const Rect& pixels);

    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastFrame = 0;
        long pixels = 0;
    };
    // By the picture's serial number, the source rectangle, the drawn size
    // and how it is turned and mirrored.
    using ScaledCopyKey = std::array<std::int64_t, 8>;

    // A copy of the source rectangle of the picture at the integer size it
    // is drawn at, when in software the blit is stretched, mirrored or
    // turned by quarters (and by no other angle); made on first use and kept
    // while it is drawn.
    struct ScaledBlit {
        SDL_Texture* texture = nullptr;
        SDL_Rect target{0, 0, 0, 0};
    };
    std::optional<ScaledBlit> scaledBlit(const Texture2D& texture, SDL_Texture* source, const SDL_Rect& from,
                                         const Rect& target, double degrees, bool flipX, bool flipY);
    bool drawsFromScaledCopy(const Rect& source, const Rect& target, double degrees, bool flipX, bool flipY) const;
    // Drops the copies no frame drew for a while, and the oldest ones while
    // they hold too many pixels.
    void dropStaleScaledCopies();

    void drawTrianglesNow(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                          const std::vector<int>& indices, BlendMode blend);
    // `reduction`: see reductionOf.
    void drawGeometry(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                      const std::vector<int>& indices, BlendMode blend, int reduction);
    // True when every two triangles of the call are a quad drawn as a blit,
    // given in `quads`; nothing is drawn otherwise either way.
    bool quadsAsBlits(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                      const std::vector<int>& indices, std::vector<QuadBlit>& quads) const;
    // How a quad's picture lies in it, from the texture coordinates at its
    // corners (left top, right top, left bottom, right bottom): quarter turns
    // and whether it is mirrored across, and the picture's rectangle; nothing
    // when the coordinates do not make a rectangle of the picture.
    static std::optional<std::pair<int, bool>> quadOrientation(const std::array<std::pair<float, float>, 4>& at,
                                                               float& u0, float& v0, float& u1, float& v1);
    // Draws the quads, only those touching `bounds` when given.
    void drawQuads(const Texture2D* texture, const std::vector<QuadBlit>& quads, BlendMode blend,
                   const SDL_Rect* bounds);
    // In software, by how much (a power of two) the triangles read their
    // picture reduced: halved while they still draw at least one of its
    // pixels to each of theirs; 1 when they draw it at more than half its
    // size. Worked out on the whole call, so a part of it redrawn alone
    // reads the picture the same.
    int reductionOf(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                    const std::vector<int>& indices) const;
    // The picture reduced by `factor`, kept as the copies are; nothing when
    // it cannot be made or would not fit their budget.
    SDL_Texture* reducedCopy(const Texture2D& texture, int factor);
    // The picture's rectangle `from` at `width` x `height`: made once by
    // stretching it, kept as the stretched pictures' copies are.
    SDL_Texture* copyAtSize(std::int64_t serial, SDL_Texture* source, const SDL_Rect& from, int width, int height);
    // The picture's rectangle `from` stretched to `width` x `height`, mirrored
    // and then turned by `turns` quarters clockwise, as ARGB pixels.
    bool turnedPixels(SDL_Texture* source, const SDL_Rect& from, int width, int height, int turns, bool flipX,
                      bool flipY, std::vector<Uint32>& turned);
    // A quad's picture as it is drawn, pixels kept as the copies are.
    const std::vector<Uint32>* quadPixels(std::int64_t serial, SDL_Texture* source, const QuadBlit& quad);
    // Draws additive quads as one picture of their sums (made once a frame
    // for the same quads); false when it could not, and nothing was drawn.
    bool drawSummedQuads(SDL_Texture* source, std::int64_t serial, const std::vector<QuadBlit>& quads);
    // Like copyAtSize, mirrored and then turned by `turns` quarters clockwise.
    SDL_Texture* turnedCopy(std::int64_t serial, SDL_Texture* source, const SDL_Rect& from, int width, int height,
                            int turns, bool flipX, bool flipY);
    // A new texture of the picture's rectangle `from` stretched to `width` x `height`.
    SDL_Texture* stretchedCopy(SDL_Texture* source, const SDL_Rect& from, int width, int height);
    std::map<ScaledCopyKey, ScaledCopy>::iterator keepScaledCopy(const ScaledCopyKey& key, SDL_Texture* texture,
                                                                 long pixels);
    // 0 to 3 for a multiple of 90 degrees, nothing for any other angle.
    static std::optional<int> quarterTurns(double degrees);
    // In software where the output is not scaled, whether a turned or
    // mirrored blit without a kept copy is drawn by drawTurned.
    bool drawsTurned(double degrees, bool flipX, bool flipY) const;
    // Draws the picture's rectangle `from` mirrored, stretched to `target`
    // and turned clockwise about its centre, each pixel of the target (within
    // the clip) reading the picture's pixel under its centre. The pixels are
    // put together in a canvas kept from frame to frame and blitted at their
    // own size, so drawing a part of it clipped gives that part of the whole.
    // SDL's software renderer makes and frees surfaces of the picture's
    // size for each such blit: fresh pages of memory every frame a picture
    // turns. False when it could not draw (nothing drawn).
    bool drawTurned(const Texture2D& texture, const SDL_Rect& from, const Rect& target, double degrees, bool flipX,
                    bool flipY, const Color& color, BlendMode blend);
    // Marks the copies of the picture's rectangle `from` drawn this frame: a
    // picture wiggling for a while (a menu button) finds the copy it is
    // drawn from at rest still there when it stops, instead of making it
    // again each time.
    void keepCopiesOf(std::uint64_t serial, const SDL_Rect& from);
    void drawTextureRectNow(const Texture2D& texture, const Rect& source, const Rect& target, double degrees,
                            bool flipX, bool flipY, const Color& color, BlendMode blend);
    void fillRectNow(const Rect& target, const Color& color);
    SDL_Texture* textureFor(const Texture2D& texture);
    SDL_Texture* whiteTexture();

    SDL_Renderer* renderer;
    bool software = true;
    const char* name = "none";
    // Lives as long as the renderer; textures check it before destroying their SDL copy.
    std::shared_ptr<void> token;
    SDL_Texture* offscreen = nullptr;
    SDL_Texture* white = nullptr;
    // drawTurned's canvas; grows to the largest turned picture drawn (at
    // most the target's size) and stays.
    SDL_Texture* turnedCanvas = nullptr;
    int turnedCanvasWidth = 0;
    int turnedCanvasHeight = 0;
    std::vector<SDL_Vertex> scratch;
    std::vector<QuadBlit> scratchQuads;

    bool frameCacheEnabled = false;
    Uint32 framePixelFormat = SDL_PIXELFORMAT_ARGB8888;
    bool drewFirstFrame = false;
    bool framing = false;
    SDL_Texture* frameTexture = nullptr;
    SDL_Texture* cacheTexture = nullptr;
    // This frame's calls and their keys; the last frame's keys and calls;
    // the keys of the calls whose picture is kept.
    std::vector<DrawCall> calls;
    std::vector<std::uint64_t> keys;
    std::vector<std::uint64_t> previousKeys;
    std::vector<DrawCall> previousCalls;
    std::vector<int> partIndices;
    // damageBetween's table, kept: with a few hundred calls it is a megabyte.
    std::vector<std::uint32_t> commonLengths;
    std::vector<std::uint64_t> cached;
    // Whether the last frame mended the kept picture.
    bool mendedLastFrame = false;
    std::size_t drawnCalls = 0;
    long redrawnPixels = 0;

    std::map<ScaledCopyKey, ScaledCopy> scaledCopies;
    struct PixelCopy {
        std::vector<Uint32> pixels;
        std::uint64_t lastFrame = 0;
    };
    std::map<ScaledCopyKey, PixelCopy> pixelCopies;
    long pixelCopyPixels = 0;
    struct SummedQuads {
        std::uint64_t key = 0;
        SDL_Texture* texture = nullptr;
        SDL_Rect box{0, 0, 0, 0};
        std::uint64_t lastFrame = 0;
    };
    std::vector<SummedQuads> summedQuads;
    std::vector<Uint32> summedScratch;
    long scaledCopyPixels = 0;
    std::uint64_t frameNumber = 0;
    bool outputUnscaled = true;
};

} // namespace quorvane
